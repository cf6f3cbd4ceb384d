// The plain helpers of the windows: pinout pictures as Qt images, help pages by keyword.

#include "Fixtures.h"
#include "HelpFiles.h"
#include "MonoImage.h"

#include <gtest/gtest.h>

#include <set>

// Each size puts the right edge at a different place within a byte: one pixel, part of a byte (7,
// 13), exactly one byte (8) and a wide picture. Whatever padding ends each bitmap row, every pixel
// must still match the bitmap's own Black test, black for a set bit and white otherwise.
TEST(MonoToImage, EveryPixelBlackWhereTheBitIsSetWhateverTheRowPadding) {
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {7, 3}, {8, 2}, {13, 11}, {200, 180}}) {
        const datapack::TMonoBitmap bitmap = fixtures::RingPicture(w, h);
        const QImage image = browser::MonoToImage(bitmap);
        ASSERT_EQ(image.size(), QSize(w, h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(image.pixel(x, y), bitmap.Black(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255))
                    << w << "x" << h << " at " << x << "," << y;
    }
    // An empty bitmap gives a null image, not a zero-sized one, so callers can test isNull before
    // drawing.
    EXPECT_TRUE(browser::MonoToImage({}).isNull());
}

// HelpFileFor checks page paths only through the predicate it is given, so the set named present
// decides which candidate files count as existing.
TEST(HelpFiles, KeywordsNamePagesBesideTheProgramOrUnderShare) {
    const std::filesystem::path dir = "/opt/zezavo/bin";
    const auto beside = dir / "help/html/filter_window.html";
    const auto shared = std::filesystem::path("/opt/zezavo/share/zezavo/help/html/filter_window.html");

    std::set<std::filesystem::path> present{beside, shared};
    auto exists = [&](const std::filesystem::path& p) { return present.count(p) > 0; };
    // With both pages present, the page under the program's own help/html folder wins over the one
    // under share.
    EXPECT_EQ(shell::HelpFileFor("vemopehelp/filter_window.html", dir, exists), beside);
    present.erase(beside);
    EXPECT_EQ(shell::HelpFileFor("vemopehelp/filter_window.html", dir, exists), shared);
    // The answer is still a path, not an empty result.
    present.clear(); // neither: the browser reports the page beside the program as missing
    EXPECT_EQ(shell::HelpFileFor("vemopehelp/filter_window.html", dir, exists), beside);

    // Each keyword here yields no path: one without the vemopehelp/ prefix, an empty page name, a
    // parent step out of the folder, a subfolder, a bare parent step, and the prefix in upper
    // case.
    for (const char* bad : {"filter_window.html", "vemopehelp/", "vemopehelp/../secret.html",
                            "vemopehelp/sub/page.html", "vemopehelp/..", "VEMOPEHELP/index.html"})
        EXPECT_FALSE(shell::HelpFileFor(bad, dir, exists)) << bad;
}
