/*
 * Presents a list of catalogue entries to a Qt view: each row maps through m_rowEntry to an entry
 * index, whose title and author the model serves under separate roles, along with a spoken form
 * for screen readers. The view is a table of one column with its headers hidden, and all rows are
 * as tall as the font demands. The delegate paints the style's row background with the text
 * removed, then draws the title at the row's start and the author at a column worked out from the
 * title's width.
 */
#include "browser/qt/booklistmodel.h"

#include "browser/core/windowtexts.h"

#include "platform/qt/qtext.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>

namespace browser::qt {

namespace {

// Converting and laying out the whole of a field of megabytes would stall every repaint
// of the list.
QString shownText(std::string_view field)
{
    return platform::qt::toQString(field.substr(0, kMaxShownCharacters));
}

} // namespace

BookListModel::BookListModel(const Catalogue &catalogue, const std::vector<std::int32_t> &rows, QObject *parent)
    : QAbstractListModel(parent), m_catalogue(catalogue), m_rowEntry(rows)
{
}

int BookListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invalid root has children.
    return parent.isValid() ? 0 : static_cast<int>(m_rowEntry.size());
}

QVariant BookListModel::data(const QModelIndex &index, int role) const
{
    // An invalid index has row -1, which entryAt turns into -1, so the test that follows covers
    // both an invalid index and a row out of range.
    const int entry = entryAt(index.row());
    if (!index.isValid() || entry < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return shownText(m_catalogue.title(entry)) + QLatin1Char('\t') + shownText(m_catalogue.author(entry));
    case TitleRole:
        return shownText(m_catalogue.title(entry));
    case AuthorRole:
        return shownText(m_catalogue.author(entry));
    case Qt::AccessibleTextRole:
        return platform::qt::fromUtf8(spokenRow(m_catalogue.title(entry), m_catalogue.author(entry)));
    case EntryRole:
        return entry;
    default:
        return {};
    }
}

// No header text for any section or role; the view hides its headers anyway.
QVariant BookListModel::headerData(int, Qt::Orientation, int) const
{
    return {};
}

void BookListModel::refill()
{
    // No data changes here: an immediate reset makes every attached view read the row count and
    // all rows again.
    beginResetModel();
    endResetModel();
}

int BookListModel::entryAt(int row) const
{
    // -1 means no entry, for negative rows and for rows at or past the end.
    if (row < 0 || static_cast<size_t>(row) >= m_rowEntry.size())
        return -1;
    return m_rowEntry[static_cast<size_t>(row)];
}

BookListView::BookListView(QWidget *parent) : FocusedCurrentRow<QTableView>(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    // Fixed rows let the table skip measuring each row; every height comes from fitRowsToFont.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setCornerButtonEnabled(false);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    // A click selects the whole row, and with extended selection several rows can be chosen.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    fitRowsToFont();
}

QModelIndex BookListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // A table's Home and End go along the row; in a list of one column they go to its ends.
    if (action == MoveHome || action == MoveEnd)
        modifiers |= Qt::ControlModifier;
    return FocusedCurrentRow<QTableView>::moveCursor(action, modifiers);
}

void BookListView::changeEvent(QEvent *event)
{
    FocusedCurrentRow<QTableView>::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitRowsToFont();
}

void BookListView::fitRowsToFont()
{
    // The height a list row of this font takes, for every row at once.
    const int height = listRowHeight(QFontMetrics(font()).height());
    // The minimum is lowered first, or the header would lift a small font's row height up to its
    // own minimum.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(height);
}

void BookRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // With the text cleared, the style draws only the selection, focus and background; the
    // delegate draws both fields itself.
    background.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const QString title = index.data(BookListModel::TitleRole).toString();
    const QString author = index.data(BookListModel::AuthorRole).toString();
    const QFontMetrics metrics(option.font);
    const int titleWidth = metrics.horizontalAdvance(title);
    // The author's column depends on how wide this row's title is, so the column can differ from
    // row to row.
    const int authorStart = authorColumnStart(titleWidth, m_tabUnits, metrics.averageCharWidth());

    painter->save();
    painter->setFont(option.font);
    painter->setPen(
        option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setLayoutDirection(option.direction);
    const QRect row = option.rect.adjusted(kRowMargin, 0, -kRowMargin, 0);
    const bool rightToLeft = option.direction == Qt::RightToLeft;
    // Positions count from the row's start: its right edge in a right-to-left list.
    auto span = [&](int from, int width) {
        // In a right-to-left row, offsets count leftward from the right edge. With the right edge
        // at 500, span(0, 120) covers x = 381 to 500.
        return rightToLeft ? QRect(row.right() - from - width + 1, row.top(), width, row.height())
                           : QRect(row.left() + from, row.top(), width, row.height());
    };
    const int flags = Qt::AlignVCenter | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::TextSingleLine;
    // Clipping to the cell keeps a long title or author from painting into the neighbouring rows.
    painter->setClipRect(option.rect);
    painter->drawText(span(0, titleWidth), flags, title);
    painter->drawText(span(authorStart, metrics.horizontalAdvance(author)), flags, author);
    painter->restore();
}

QSize BookRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The row height uses the same formula as fitRowsToFont, so the delegate's hint matches the
    // view's fixed rows.
    return {option.rect.width(), listRowHeight(QFontMetrics(option.font).height())};
}

} // namespace browser::qt
