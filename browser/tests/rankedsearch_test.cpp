// The flexible search as readers use it: real titles and authors, typed the way readers
// write them, each with the book that must come first or the one that must not.
#include "browser/core/rankedsearch.h"

#include "platform/codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace browser;

namespace {

// Queries and titles are written in UTF-8 here, but the catalogue holds Windows-1255 bytes. Each
// query and expected title therefore passes through this before it meets the index or a title
// taken from it.
std::string cp1255(std::string_view utf8)
{
    return platform::utf8ToWin1255(utf8);
}

// Hebrew readably here; the catalogue in Windows-1255, sorted by title as data.txt is.
struct Book {
    // Both strings are UTF-8; an empty author stands for a book listed without one.
    const char *title, *author;
};

// The catalogue gives each query near misses to rank against. Several authors have more than one
// book, titles hold quote marks as acronyms do, many titles share words, and some books have no
// author. Its order here does not matter, since the constructor sorts it.
const Book kBooks[] = {
    {"שולחן ערוך אורח חיים", "ר' יוסף קארו"},
    {"בית יוסף", "ר' יוסף קארו"},
    {"שולחן ערוך הרב", "ר' שניאור זלמן מלאדי"},
    {"תניא", "ר' שניאור זלמן מלאדי"},
    {"שפתי כהן על שולחן ערוך יורה דעה", "ר' שבתי הכהן"},
    {"פרי מגדים", "ר' יוסף תאומים"},
    {"נודע ביהודה", "ר' יחזקאל לנדא"},
    {"אור החיים על התורה", "ר' חיים בן עטר"},
    {"כף החיים", "ר' יעקב חיים סופר"},
    {"ציץ אליעזר", "ר' אליעזר יהודה וולדנברג"},
    {"שו\"ת הרשב\"א", "ר' שלמה בן אדרת"},
    {"פירוש הרשב\"ם על התורה", "ר' שמואל בן מאיר"},
    {"בית שמואל", "ר' שמואל בן אורי שרגא פייבוש"},
    {"משנה ברורה", "ר' ישראל מאיר הכהן"},
    {"חפץ חיים", "ר' ישראל מאיר הכהן"},
    {"סידור עבודת ישראל", "ר' יצחק זליגמן בער"},
    {"פירוש רש\"י על התורה", "ר' שלמה יצחקי"},
    {"חיבור התשובה", "ר' מנחם המאירי"},
    {"תיקוני זוהר", "ר' שמעון בר יוחאי"},
    {"ספר הזוהר", "ר' שמעון בר יוחאי"},
    {"ש\"ס בבלי", "חכמי התלמוד"},
    {"תנ\"ך קורן", ""},
    {"משנה תורה עם נשאי כלים", "ר' משה בן מימון"},
    {"מורה נבוכים", "ר' משה בן מימון"},
    {"ספרא", "חכמי המשנה"},
    {"חזון איש", "ר' אברהם ישעיהו קרליץ"},
    {"אגרות משה", "ר' משה פיינשטיין"},
    {"יביע אומר", "ר' עובדיה יוסף"},
    {"שו\"ת חתם סופר", "ר' משה סופר"},
    {"ליקוטי מוהר\"ן", "ר' נחמן מברסלב"},
    {"נועם אלימלך", "ר' אלימלך מליז'נסק"},
    {"קדושת לוי", "ר' לוי יצחק מברדיטשב"},
    {"מסילת ישרים", "ר' משה חיים לוצאטו"},
    {"חובות הלבבות", "רבנו בחיי אבן פקודה"},
    {"כוזרי", "ר' יהודה הלוי"},
    {"אור שמח", "ר' מאיר שמחה הכהן מדווינסק"},
    {"קצות החושן", "ר' אריה לייב הלר"},
    {"נתיבות המשפט", "ר' יעקב לורברבוים"},
    {"טורי זהב", "ר' דוד הלוי סגל"},
    {"מגן אברהם", "ר' אברהם גומבינר"},
    {"ערוך השולחן", "ר' יחיאל מיכל עפשטיין"},
    {"קיצור שולחן ערוך", "ר' שלמה גנצפריד"},
    {"בן איש חי", "ר' יוסף חיים"},
    {"שמירת שבת כהלכתה", "ר' יהושע ישעיה נויבירט"},
    {"פני יהושע", "ר' יעקב יהושע פלק"},
    {"מהרש\"א חידושי הלכות ואגדות", "ר' שמואל אליעזר אידלס"},
    {"פרקי אבות", ""},
    {"ספר החינוך", ""},
    {"עץ חיים", "ר' חיים ויטאל"},
    {"שער הכוונות", "ר' חיים ויטאל"},
    {"ילקוט שמעוני", "ר' שמעון הדרשן"},
    {"אורות הקודש", "ר' אברהם יצחק הכהן קוק"},
    {"תולדות יעקב יוסף", "ר' יעקב יוסף מפולנאה"},
    {"שם משמואל", "ר' שמואל בורנשטיין"},
    {"שפת אמת", "ר' יהודה אריה לייב אלתר"},
    {"בני יששכר", "ר' צבי אלימלך שפירא"},
    {"אם הבנים שמחה", "ר' יששכר שלמה טייכטל"},
    {"פסקי הרא\"ש", "ר' אשר בן יחיאל"},
    {"הכנסת כלה", "ש\"י עגנון"},
    {"אהבת ציון", "אברהם מאפו"},
    {"כל כתבי ביאליק", "חיים נחמן ביאליק"},
    {"ספר האגדה", "ביאליק ורבניצקי"},
    {"מסכת אבות עם פירוש הרמב\"ם", "ר' משה בן מימון"},
};

class RankedSearchTest : public ::testing::Test {
protected:
    // Builds the catalogue text from kBooks: a header line, then one line per book of number, tab,
    // title, tab, "sub", tab, author, each ending in CR LF. For instance, the first book after
    // sorting becomes "100", tab, its title, tab, "sub", tab, its author.
    RankedSearchTest()
    {
        std::vector<std::pair<std::string, std::string>> books;
        for (const Book &b : kBooks)
            books.emplace_back(cp1255(b.title), cp1255(b.author));
        // Sorting the converted pairs orders lines by the Windows-1255 bytes of the title, then of
        // the author, so the numbers from 100 rise in that order.
        std::sort(books.begin(), books.end());
        std::string bytes = "\\books\\\r\n";
        for (size_t k = 0; k < books.size(); ++k)
            bytes += std::to_string(100 + k) + '\t' + books[k].first + "\tsub\t" + books[k].second + "\r\n";
        // The index is built from the finished catalogue. Since m_index is declared after
        // m_catalogue, it is destroyed first.
        m_catalogue = std::make_unique<Catalogue>(bytes);
        m_index = std::make_unique<SearchIndex>(*m_catalogue);
    }

    // The first rows' titles, readably.
    std::string shown(const std::vector<std::int32_t> &rows) const
    {
        // Joins up to four titles, converted back to UTF-8, with " | ", or gives "(nothing)" when
        // there are no rows. It is used only in failure traces.
        std::string text;
        for (size_t r = 0; r < rows.size() && r < 4; ++r)
            text += (r ? " | " : "") + platform::win1255ToUtf8(m_catalogue->title(rows[r]));
        return rows.empty() ? "(nothing)" : text;
    }

    std::unique_ptr<Catalogue> m_catalogue;
    std::unique_ptr<SearchIndex> m_index;
};

// One reader's query and what its result must show; kind labels the query's group in failure
// messages.
struct ReaderQuery {
    const char *kind;
    const char *query;
    SearchField field;
    const char *first;    // the title that must come first (null: any)
    const char *notFirst; // a title that must not come first (null: none)
};

// Short names for the two fields keep each row of the query table on one line.
constexpr auto T = SearchField::Titles;
constexpr auto A = SearchField::Authors;

// clang-format off
const ReaderQuery kQueries[] = {
    // 1. Plene and defective spelling.
    {"spelling", "שלחן ערוך אורח חיים", T, "שולחן ערוך אורח חיים", nullptr},
    {"spelling", "שלחן ערוך הרב", T, "שולחן ערוך הרב", nullptr},
    {"spelling", "סדור עבודת ישראל", T, "סידור עבודת ישראל", nullptr},
    {"spelling", "פרוש רשי על התורה", T, "פירוש רש\"י על התורה", nullptr},
    {"spelling", "חבור התשובה", T, "חיבור התשובה", nullptr},
    {"spelling", "תקוני זהר", T, "תיקוני זוהר", nullptr},
    {"spelling", "קצור שלחן ערוך", T, "קיצור שולחן ערוך", nullptr},
    {"spelling", "מסלת ישרים", T, "מסילת ישרים", nullptr},
    {"spelling", "חובת הלבבות", T, "חובות הלבבות", nullptr},
    {"spelling", "לקוטי מוהרן", T, "ליקוטי מוהר\"ן", nullptr},
    {"spelling", "אגרת משה", T, "אגרות משה", nullptr},
    {"spelling", "ולדנברג", A, "ציץ אליעזר", nullptr},
    {"spelling", "שניאור זלמן מלאדי", A, "שולחן ערוך הרב", nullptr},
    // 2. Acronyms, with their marks or without.
    {"acronym", "ש\"ך", T, "שפתי כהן על שולחן ערוך יורה דעה", nullptr},
    {"acronym", "ש״ך", T, "שפתי כהן על שולחן ערוך יורה דעה", nullptr},
    {"acronym", "שך", T, "שפתי כהן על שולחן ערוך יורה דעה", nullptr},
    {"acronym", "פמ\"ג", T, "פרי מגדים", nullptr},
    {"acronym", "נוב\"י", T, "נודע ביהודה", nullptr},
    {"acronym", "נובי", T, "נודע ביהודה", nullptr},
    {"acronym", "אוה\"ח", T, "אור החיים על התורה", nullptr},
    {"acronym", "ט''ז", T, "טורי זהב", nullptr},
    {"acronym", "מג”א", T, "מגן אברהם", nullptr},
    {"acronym", "קצוה\"ח", T, "קצות החושן", nullptr},
    {"acronym", "נתה\"מ", T, "נתיבות המשפט", nullptr},
    {"acronym", "שש\"כ", T, "שמירת שבת כהלכתה", nullptr},
    {"acronym", "בא\"ח", T, "בן איש חי", nullptr},
    {"acronym", "פנ\"י", T, "פני יהושע", nullptr},
    {"acronym", "נו\"כ", T, "משנה תורה עם נשאי כלים", nullptr},
    {"acronym", "ששה סדרים", T, "ש\"ס בבלי", nullptr},
    {"acronym", "תורה נביאים כתובים", T, "תנ\"ך קורן", nullptr},
    {"acronym", "מהרש\"א", T, "מהרש\"א חידושי הלכות ואגדות", nullptr},
    {"acronym", "רשב\"א", T, "שו\"ת הרשב\"א", "פירוש הרשב\"ם על התורה"},
    {"acronym", "רשב\"א", A, "שו\"ת הרשב\"א", "פירוש הרשב\"ם על התורה"},
    {"acronym", "רשב\"ם", A, "פירוש הרשב\"ם על התורה", "שו\"ת הרשב\"א"},
    {"acronym", "רמח\"ל", A, "מסילת ישרים", nullptr},
    {"acronym", "רש\"י", A, "פירוש רש\"י על התורה", nullptr},
    {"acronym", "רא\"ש", A, "פסקי הרא\"ש", nullptr},
    {"acronym", "חנ ביאליק", A, "כל כתבי ביאליק", "ספר האגדה"},
    // 3. Honorifics and prefix letters.
    {"prefix", "הכף החיים", T, "כף החיים", nullptr},
    {"prefix", "בנודע ביהודה", T, "נודע ביהודה", nullptr},
    {"prefix", "הנודע ביהודה", T, "נודע ביהודה", nullptr},
    {"prefix", "וחפץ חיים", T, "חפץ חיים", nullptr},
    {"prefix", "לספר החינוך", T, "ספר החינוך", nullptr},
    {"honorific", "רבי יחזקאל לנדא", A, "נודע ביהודה", nullptr},
    {"honorific", "הרב עובדיה יוסף", A, "יביע אומר", nullptr},
    {"honorific", "רבנו בחיי", A, "חובות הלבבות", nullptr},
    {"honorific", "מהר\"ר משה סופר", A, "שו\"ת חתם סופר", nullptr},
    {"honorific", "ר' שמואל אידלס", A, "מהרש\"א חידושי הלכות ואגדות", nullptr},
    // 4. Title and author in one query.
    {"title and author", "ציץ אליעזר וולדנברג", T, "ציץ אליעזר", nullptr},
    {"title and author", "אור החיים ר' חיים בן עטר", T, "אור החיים על התורה", nullptr},
    {"title and author", "משנה ברורה ישראל מאיר", T, "משנה ברורה", "חפץ חיים"},
    {"title and author", "תניא שניאור זלמן", T, "תניא", "שולחן ערוך הרב"},
    {"title and author", "הכנסת כלה עגנון", T, "הכנסת כלה", nullptr},
    {"title and author", "יוסף קארו", T, "בית יוסף", "שולחן ערוך אורח חיים"},
    {"title and author", "משה סופר חתם סופר", A, "שו\"ת חתם סופר", nullptr},
    // 5. Typos.
    {"typo", "שולחן ערוח הרב", T, "שולחן ערוך הרב", nullptr},
    {"typo", "מסילת ישרין", T, "מסילת ישרים", nullptr},
    {"typo", "נודא ביהודה", T, "נודע ביהודה", nullptr},
    {"typo", "אגגרות משה", T, "אגרות משה", nullptr},
    {"typo", "שמירת שבת כהלתכה", T, "שמירת שבת כהלכתה", nullptr},
    {"typo", "פיינשטיים", A, "אגרות משה", nullptr},
    {"typo", "תורי זהב", T, "טורי זהב", nullptr},
    {"typo", "נתיבות המשפת", T, "נתיבות המשפט", nullptr},
    // 8. No over-folding.
    {"whole words first", "בית שמואל", T, "בית שמואל", "בית יוסף"},
    {"whole words first", "חיים", T, "חפץ חיים", "אור החיים על התורה"},
    {"whole words first", "לוי", A, "קדושת לוי", "כוזרי"},
    {"whole words first", "חי", T, "בן איש חי", nullptr},
    {"whole words first", "זהר", T, "תיקוני זוהר", "טורי זהב"},
    {"whole words first", "משנה תורה", T, "משנה תורה עם נשאי כלים", nullptr},
};
// clang-format on

} // namespace

// Each query is converted, searched in its field, and traced with its kind and top titles. An
// empty result for a query with a first title stops the whole test, so the queries after it go
// unchecked. notFirst is checked only when something was found, so an empty result satisfies it.
TEST_F(RankedSearchTest, ReadersFindTheBookTheyMean)
{
    for (const ReaderQuery &q : kQueries) {
        const auto rows = rankedSearch(*m_index, cp1255(q.query), q.field);
        SCOPED_TRACE(std::string(q.kind) + ": \"" + q.query + "\" -> " + shown(rows));
        if (q.first) {
            ASSERT_FALSE(rows.empty());
            // Only the top row is compared, through its Windows-1255 title.
            EXPECT_EQ(m_catalogue->title(rows[0]), cp1255(q.first));
        }
        if (q.notFirst && !rows.empty()) {
            EXPECT_NE(m_catalogue->title(rows[0]), cp1255(q.notFirst));
        }
    }
}

// Over-folding: what must find nothing at all.
TEST_F(RankedSearchTest, FindsNothingWhereNothingIsMeant)
{
    // A null forbidden title means the query must find nothing at all.
    struct Case {
        const char *query;
        SearchField field;
        const char *forbidden; // a title that must not be among the rows (null: no row at all)
    };
    // clang-format off
    const Case cases[] = {
        {"רשב\"ג", A, nullptr},               // one letter off an acronym is another person
        {"ש\"ך", T, "שולחן ערוך אורח חיים"}, // the letters must start consecutive words
        {"בה", T, "אהבת ציון"},               // two letters only at a word's start
        {"רב", T, "ספר האגדה"},               // not inside a word either (ורבניצקי)
    };
    // clang-format on
    for (const Case &c : cases) {
        const auto rows = rankedSearch(*m_index, cp1255(c.query), c.field);
        SCOPED_TRACE(std::string(c.query) + " -> " + shown(rows));
        // Unlike the reader queries, every row is checked here, not just the first, since the
        // forbidden title must appear nowhere in the result.
        if (!c.forbidden) {
            EXPECT_TRUE(rows.empty());
            continue;
        }
        for (const std::int32_t row : rows)
            EXPECT_NE(m_catalogue->title(row), cp1255(c.forbidden));
    }
}

TEST_F(RankedSearchTest, OtherNamesWidenTheQuery)
{
    // Each pair ties a name readers use to the name the catalogue holds: one other name for a
    // title, and two for authors. The table reaches only the searches below that are given it.
    NameGroups groups = {
        {cp1255("תורת כהנים"), cp1255("ספרא")},
        {cp1255("החזון איש"), cp1255("ר' אברהם ישעיהו קרליץ")},
        {cp1255("הרמב\"ם"), cp1255("ר' משה בן מימון")},
    };
    struct Case {
        const char *query;
        SearchField field;
        const char *first;
    };
    // clang-format off
    const Case cases[] = {
        {"תורת כהנים", T, "ספרא"},
        {"החזון איש", A, "חזון איש"},
        {"חזון איש", A, "חזון איש"},
        {"מורה נבוכים להרמב\"ם", T, "מורה נבוכים"},
        {"הרמב\"ם", A, "מורה נבוכים"},
    };
    // clang-format on
    for (const Case &c : cases) {
        // The groups go in as the fourth argument, and each case must put its book first.
        const auto rows = rankedSearch(*m_index, cp1255(c.query), c.field, &groups);
        SCOPED_TRACE(std::string(c.query) + " -> " + shown(rows));
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(m_catalogue->title(rows[0]), cp1255(c.first));
    }
    // Without the groups the same text finds nothing, so the first case's book came only through
    // its other name.
    EXPECT_TRUE(rankedSearch(*m_index, cp1255("תורת כהנים"), T).empty()); // only through the other name
    // A book found by the name typed comes before one found through another name.
    const NameGroups meanings = {{cp1255("שפת אמת"), cp1255("חפץ חיים")}};
    const auto rows = rankedSearch(*m_index, cp1255("חפץ חיים"), T, &meanings);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(m_catalogue->title(rows[0]), cp1255("חפץ חיים"));
    EXPECT_EQ(m_catalogue->title(rows[1]), cp1255("שפת אמת"));
}

// The table the program ships with, and a text typed with the keyboard left in Latin.
TEST_F(RankedSearchTest, TheShippedOtherNamesAndTheKeysOfTheHebrewKeyboard)
{
    // The shipped table must parse without errors and hold at least 150 groups.
    const OtherNamesLoad shipped = parseOtherNames(shippedOtherNames());
    EXPECT_TRUE(shipped.errors.empty());
    EXPECT_GE(shipped.names.groups().size(), 150u);
    // Each case gives the book that must come first. For text typed in Latin letters, it also
    // gives the Hebrew text flexibleSearch must report searching instead; capitals must give the
    // same result as small letters.
    struct Case {
        const char *query;
        SearchField field;
        const char *first;
        const char *searchedInstead; // null: the text as typed
    };
    // clang-format off
    const Case cases[] = {
        {"תורת כהנים", T, "ספרא", nullptr},
        {"ליקוטי אמרים", T, "תניא", nullptr},
        {"החזון איש", A, "חזון איש", nullptr},
        {"מימונידס", A, "מורה נבוכים", nullptr},
        {"החת\"ס", A, "שו\"ת חתם סופר", nullptr},
        {"הרמח\"ל", A, "מסילת ישרים", nullptr},
        {"zuvr", T, "תיקוני זוהר", "זוהר"},
        {"busg chvusv", T, "נודע ביהודה", "נודע ביהודה"},
        {"ZUVR", T, "תיקוני זוהר", "זוהר"},
    };
    // clang-format on
    for (const Case &c : cases) {
        const FlexibleSearchResult result = flexibleSearch(*m_index, cp1255(c.query), c.field, &shipped.names);
        SCOPED_TRACE(std::string(c.query) + " -> " + shown(result.rows));
        ASSERT_FALSE(result.rows.empty());
        EXPECT_EQ(m_catalogue->title(result.rows[0]), cp1255(c.first));
        // An expected null must match an empty optional; otherwise the reported text must equal
        // the expected one in Windows-1255.
        EXPECT_EQ(result.searchedInstead, c.searchedInstead ? std::optional(cp1255(c.searchedInstead)) : std::nullopt);
    }
    // A text in Latin letters that finds nothing on either keyboard stays as it was.
    const FlexibleSearchResult nothing = flexibleSearch(*m_index, "qqqq", T, &shipped.names);
    EXPECT_TRUE(nothing.rows.empty());
    EXPECT_EQ(nothing.searchedInstead, std::nullopt);
}

TEST_F(RankedSearchTest, MarksAloneListEveryBookAndTheRowsAreEntries)
{
    // The query holds only a gershayim, a space and a hyphen, yet the result must hold as many
    // rows as the catalogue has entries.
    EXPECT_EQ(rankedSearch(*m_index, cp1255("״ -"), T).size(), static_cast<size_t>(m_catalogue->entryCount()));
    // Every row names an entry once.
    auto rows = rankedSearch(*m_index, cp1255("ר"), A);
    ASSERT_FALSE(rows.empty());
    // After sorting, a repeated row sits next to its twin, where adjacent_find finds it. The last
    // row is then the largest, so one comparison bounds every row from above.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(std::adjacent_find(rows.begin(), rows.end()), rows.end());
    EXPECT_LT(rows.back(), m_catalogue->entryCount());
}
