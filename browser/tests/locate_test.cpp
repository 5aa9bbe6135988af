// Locate-as-you-type: the row a typed title lands on, over sorted and unsorted catalogues.
#include "browser/core/catalogue.h"
#include "browser/core/locate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace browser;

namespace {

// The plain answer on a sorted catalogue: the first title not less than text, or the
// last entry when every title is less.
int lowerBoundRow(const std::vector<std::string> &titles, std::string_view text)
{
    const auto first =
        std::lower_bound(titles.begin(), titles.end(), text,
                         [](const std::string &title, std::string_view t) { return std::string_view(title) < t; });
    return std::min(static_cast<int>(first - titles.begin()), static_cast<int>(titles.size()) - 1);
}

} // namespace

TEST(Locate, EqualsALowerBoundOnSortedCataloguesOfEverySize)
{
    // Titles of bytes that sort differently signed and unsigned, with prefixes and repeats.
    std::mt19937 random(7);
    const std::string alphabet = "ab\xE0\xF9";
    auto randomText = [&](size_t maxLength) {
        std::string text(random() % (maxLength + 1), ' ');
        for (char &c : text)
            c = alphabet[random() % alphabet.size()];
        return text;
    };
    for (int n = 1; n <= 300; ++n) {
        std::vector<std::string> titles(static_cast<size_t>(n));
        for (auto &title : titles)
            title = randomText(3);
        std::sort(titles.begin(), titles.end());
        std::vector<std::string> texts = {"", "\xFF\xFF\xFF\xFF", "\x01"};
        for (const auto &title : titles) {
            texts.push_back(title);
            texts.push_back(title + '\x01');
            texts.push_back(title.substr(0, title.size() / 2));
        }
        for (int i = 0; i < 20; ++i)
            texts.push_back(randomText(4));
        for (const auto &text : texts) {
            int reads = 0;
            const auto row = locateTitle(
                n,
                [&](int k) {
                    ++reads;
                    EXPECT_TRUE(k >= 0 && k < n) << "read title " << k << " of " << n;
                    return std::string_view(titles[static_cast<size_t>(k)]);
                },
                text);
            ASSERT_TRUE(row.has_value());
            ASSERT_EQ(*row, lowerBoundRow(titles, text)) << "n = " << n << ", text = \"" << text << '"';
            // About log2(n) probes: it can run on every key release.
            EXPECT_LE(reads, 2 + static_cast<int>(std::ceil(std::log2(n))));
        }
    }
}

TEST(Locate, FollowsItsStepsOnAnUnsortedCatalogue)
{
    struct Case {
        std::vector<std::string_view> titles;
        std::string_view text;
        int row;
    };
    // Worked through by hand, e.g. m a z b y c x / "n": step 4 -> 4, step 2 -> 2, step 1 -> 1,
    // then one forward because "a" < "n": 2 (a sorted list would give 4).
    const Case cases[] = {
        {{"m", "a", "z", "b", "y", "c", "x"}, "n", 2},
        {{"d", "a", "c", "b"}, "b", 0},
        {{"z", "y", "x", "w", "v"}, "w", 0},
        {{"c", "b", "a"}, "c", 0},
        {{"b", "a"}, "b", 0},
        {{"a", "c", "b"}, "bb", 2},
    };
    for (const Case &c : cases) {
        const int n = static_cast<int>(c.titles.size());
        EXPECT_EQ(locateTitle(
                      n, [&](int k) { return c.titles[static_cast<size_t>(k)]; }, c.text),
                  c.row)
            << c.text;
    }
}

TEST(Locate, AnEmptyCatalogueReadsNoTitle)
{
    int reads = 0;
    EXPECT_EQ(locateTitle(
                  0,
                  [&](int) {
                      ++reads;
                      return std::string_view();
                  },
                  "a"),
              std::nullopt);
    EXPECT_EQ(reads, 0);
    const Catalogue onlyLine0("\\books\\\r\n");
    EXPECT_EQ(locateTitle(onlyLine0, ""), std::nullopt);
}
