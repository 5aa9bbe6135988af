#pragma once
// The result list: a model over the presenter's row table, which maps list rows to
// catalogue entries. Row r shows entry rows[r] as title, TAB, author, and a screen
// reader hears "title, author"; refilling the list is one model reset, however many
// rows. A field shows at most its first 4096 characters: no row is wide enough for more.
#include "browser/core/catalogue.h"
#include "browser/core/layout.h"

#include "platform/qt/accessibility.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include <cstdint>
#include <vector>

namespace browser::qt {

class BookListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { TitleRole = Qt::UserRole + 1, AuthorRole, EntryRole };

    // rows is the table the presenter keeps; the model only reads it.
    BookListModel(const Catalogue &catalogue, const std::vector<std::int32_t> &rows, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // None: a row number or a column number would be read out with every row.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The row table was replaced.
    void refill();

    // The entry a row shows; rows outside the list have none (-1).
    int entryAt(int row) const;
    const std::vector<std::int32_t> &rowEntry() const { return m_rowEntry; }

private:
    const Catalogue &m_catalogue;
    const std::vector<std::int32_t> &m_rowEntry;
};

// The list as a table of one column without headings: a screen reader asks a table for
// its current row and row count directly, where a list view makes an object for every
// row first. Rows take the height of the list's font; whole rows are selected, many at
// a time; Tab leaves the list; Home and End go to the first and the last row.
class BookListView final : public platform::qt::FocusedCurrentRow<QTableView> {
public:
    explicit BookListView(QWidget *parent = nullptr);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void changeEvent(QEvent *event) override;

private:
    void fitRowsToFont();
};

// Draws a row as the list box did: the title from the row's start (its right edge,
// right to left), the author at the first tab stop past the title.
class BookRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Tab stops every `units` quarters of the list font's average character width.
    void setTabUnits(int units) { m_tabUnits = units; }
    int tabUnits() const { return m_tabUnits; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_tabUnits = kDesignTabUnits;
};

} // namespace browser::qt
