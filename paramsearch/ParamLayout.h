#pragma once
// Where the parametric search form puts its boxes for a given client size: three equal
// columns of group boxes, the buttons centred under the third, the result list filling
// the rest. Kept apart from the form so that the arithmetic can be checked without one.

namespace paramsearch {

struct TParamLayout {
    int GroupWidth;   // gbStatic, gbDynamic, gbPinout, gbQuery and the progress bar
    int DynamicLeft;  // gbDynamic
    int PinoutLeft;   // gbPinout, gbQuery and the progress bar
    int FindLeft;     // btnFind and btnStop, which lie on top of each other
    int CancelLeft;   // btnCancel
    int ResultsWidth; // gbResults
    int ResultsHeight;
    int ListWidth; // lvwResults inside gbResults
    int ListHeight;
};

// `width` and `height` are the client size; the tops and the buttons' widths do not change.
constexpr TParamLayout ParamFormLayout(int width, int height, int resultsTop, int findWidth, int stopWidth,
                                       int cancelWidth) {
    TParamLayout l{};
    l.GroupWidth = (width - 35) / 3;
    l.ResultsWidth = width - 21;
    l.DynamicLeft = l.GroupWidth + 15;
    l.PinoutLeft = 2 * l.GroupWidth + 22;
    const int buttons = findWidth + 8 + cancelWidth;
    l.FindLeft = l.PinoutLeft + (l.GroupWidth - buttons) / 2;
    l.CancelLeft = l.FindLeft + stopWidth + 8;
    l.ResultsHeight = height - resultsTop - 16;
    l.ListWidth = l.ResultsWidth - 16;
    l.ListHeight = l.ResultsHeight - 32;
    return l;
}

} // namespace paramsearch
