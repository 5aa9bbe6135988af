/*
 * Checks stubStem, which keeps names within kMaxStubStemBytes of UTF-8 and otherwise cuts them and
 * adds a nine-byte mark, and findShortenedBook, which maps such a stem back to a book. The book
 * index returned counts book lines only, not the folder line.
 */
#include "opener/core/findbook.h"
#include "opener/core/stubname.h"

#include "platform/codec.h"

#include <gtest/gtest.h>

using namespace opener;

namespace {
std::string hebrew(std::size_t letters, char first = '\xE0')
{
    std::string name;
    for (std::size_t i = 0; i < letters; ++i)
        name += static_cast<char>(static_cast<unsigned char>(first) + i % 20);
    return name;
}
} // namespace

TEST(StubStem, NamesThatFitStayAndLongOnesAreCutAndMarked)
{
    // 124 Hebrew letters are 248 bytes in UTF-8 and fit; 125 do not.
    for (const std::string &fits : {std::string("abc"), std::string(), hebrew(124), std::string(249, 'a')})
        EXPECT_EQ(stubStem(fits), fits);

    for (const std::string &tooLong : {hebrew(125), hebrew(130), std::string(250, 'a'), "a" + hebrew(200)}) {
        const std::string stem = stubStem(tooLong);
        EXPECT_LE(platform::win1255ToUtf8(stem).size(), kMaxStubStemBytes);
        EXPECT_GT(platform::win1255ToUtf8(stem).size(), kMaxStubStemBytes - 3) << "as much of the name as fits";
        EXPECT_TRUE(isShortenedStem(stem)) << stem;
        // Everything before the last nine bytes must be a prefix of the original name.
        EXPECT_TRUE(tooLong.starts_with(stem.substr(0, stem.size() - 9)));
    }
    EXPECT_NE(stubStem(hebrew(130) + "a"), stubStem(hebrew(130) + "b")) << "names alike to the cut still differ";
    EXPECT_FALSE(isShortenedStem("abc~1234567"));
    // A tilde followed by only seven characters, or a tail ending in 'g', is not taken for a mark.
    EXPECT_FALSE(isShortenedStem("abc~1234567g"));
}

TEST(StubStem, TheOpenerFindsTheBookOfAShortenedStem)
{
    const std::string longA = hebrew(130) + "a", longB = hebrew(130) + "b";
    const std::vector<std::string> lines = {"G:\\", "A\t1\tx", longA + "\t2\ty", longB + "\t3\tz", "\xFA\t4\tw"};
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    // longA is the second book line after the folder line, so it gets index 1.
    EXPECT_EQ(findShortenedBook(views, stubStem(longA)), 1);
    EXPECT_EQ(findShortenedBook(views, stubStem(longB)), 2);
    EXPECT_EQ(findShortenedBook(views, stubStem(hebrew(130) + "c")), -1);
    EXPECT_EQ(findShortenedBook(views, "A"), -1);
}
