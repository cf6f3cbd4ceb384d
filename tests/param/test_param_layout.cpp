// The parametric search form's resize rule: plain arithmetic, checked without a window.

#include "ParamLayout.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace paramsearch;

TEST(FormLayout, ThreeEqualColumnsAndTheButtonsCentredUnderTheThird) {
    struct TCase {
        int Width, Height;
        TParamLayout Expected;
    };
    // GroupWidth, DynamicLeft, PinoutLeft, FindLeft, CancelLeft, ResultsWidth, ResultsHeight, ListWidth, ListHeight
    for (const TCase& c : std::vector<TCase>{
             {566, 489, {177, 192, 376, 385, 468, 545, 169, 529, 137}}, // the design size
             {567, 489, {177, 192, 376, 385, 468, 546, 169, 530, 137}}, // a third of a pixel is dropped
             {569, 470, {178, 193, 378, 388, 471, 548, 150, 532, 118}}, // 3 pixels wider: each box 1
             {1280, 900, {415, 430, 852, 980, 1063, 1259, 580, 1243, 548}},
         }) {
        SCOPED_TRACE(c.Width);
        const TParamLayout l = ParamFormLayout(c.Width, c.Height, 304, 75, 75, 75);
        const TParamLayout& e = c.Expected;
        EXPECT_EQ(std::tie(l.GroupWidth, l.DynamicLeft, l.PinoutLeft, l.FindLeft, l.CancelLeft),
                  std::tie(e.GroupWidth, e.DynamicLeft, e.PinoutLeft, e.FindLeft, e.CancelLeft));
        EXPECT_EQ(std::tie(l.ResultsWidth, l.ResultsHeight, l.ListWidth, l.ListHeight),
                  std::tie(e.ResultsWidth, e.ResultsHeight, e.ListWidth, e.ListHeight));
    }
}
