/*
 * Tests the presenter against a fake view that records the memo at each modal show, so one test
 * can check several shows without a window.
 */
#include "about/core/aboutpresenter.h"

#include <gtest/gtest.h>

using namespace about;

namespace {

// setMemoLines keeps the latest lines and showModal copies them, so shownLines holds what each
// show displayed, in order.
class FakeAboutView final : public AboutView {
public:
    std::vector<std::vector<std::string>> shownLines; // the memo at each modal show
    std::vector<std::string> memo;
    NumberSeparators separators;

    void setMemoLines(const std::vector<std::string> &lines) override { memo = lines; }
    NumberSeparators numberSeparators() const override { return separators; }
    void showModal() override { shownLines.push_back(memo); }
};

} // namespace

TEST(AboutPresenter, TitleAndVersionLinesAreReplacedOnEveryShow)
{
    FakeAboutView view;
    std::vector<std::string> opened;
    AboutPresenter presenter(view, [&](const std::string &address) { opened.push_back(address); });
    ASSERT_EQ(presenter.lines().size(), 8u);
    // Before any show, the version line is still the fixed text from the constructor.
    EXPECT_EQ(presenter.lines()[2], "גירסא 2.00") << "the layout's line until the first show";

    presenter.showRequested("העתקת קבצי Kelidor", 1.0);
    presenter.showRequested("Ondarel", 1.0);
    // Only the third show gets 1.234,50, because the presenter asks the view for separators at
    // each show.
    view.separators = {",", "."};
    presenter.showRequested("Ondarel", 1234.5);
    ASSERT_EQ(view.shownLines.size(), 3u);
    EXPECT_EQ(view.shownLines[0][0], "העתקת קבצי Kelidor");
    EXPECT_EQ(view.shownLines[0][2], "גירסא 1.00");
    EXPECT_EQ(view.shownLines[1][0], "Ondarel");
    EXPECT_EQ(view.shownLines[2][2], "גירסא 1.234,50");
    // Each show keeps eight lines and the two blank lines, and from index 4 on matches the first
    // show.
    for (const auto &lines : view.shownLines) {
        EXPECT_EQ(lines.size(), 8u);
        EXPECT_EQ(lines[1], "");
        EXPECT_EQ(lines[3], "");
        EXPECT_EQ(std::vector(lines.begin() + 4, lines.end()),
                  std::vector(view.shownLines[0].begin() + 4, view.shownLines[0].end()));
    }

    presenter.linkClicked();
    EXPECT_EQ(opened, std::vector<std::string>{"http://www.kelidor.example/"});
}
