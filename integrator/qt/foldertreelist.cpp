/*
 * Shows the presenter's folder rows as a flat Qt list that looks like a tree. FolderTreeModel
 * holds the rows and answers each role from one FolderRow. FolderTreeDelegate shifts each row's
 * drawing and width by its depth. FolderTreeList puts model and delegate together in a read-only,
 * single-selection view. setRows on the list replaces the whole model, then makes the given row
 * current and scrolls to it. A click only moves the current row; a double click or Enter emits
 * rowOpened with the row number, and the new rows come back through setRows.
 */
#include "integrator/qt/foldertreelist.h"

#include "integrator/core/installlayout.h"
#include "integrator/core/installpresenter.h"

#include "platform/qt/qtext.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>

namespace integrator::qt {
namespace {

// Draws a row indented by its depth, from the right in a right-to-left list.
class FolderTreeDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Gives up depth times kFolderIndentPerLevel of the item rect on the reading side, so icon and
    // text start further in; a depth 0 row keeps its whole rect. With an indent of 10 per level, a
    // depth 2 row in a right-to-left list loses 20 pixels at its right.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem indented = option;
        const int indent = index.data(FolderTreeModel::DepthRole).toInt() * layout::kFolderIndentPerLevel;
        if (option.direction == Qt::RightToLeft)
            indented.rect.setRight(option.rect.right() - indent);
        else
            indented.rect.setLeft(option.rect.left() + indent);
        QStyledItemDelegate::paint(painter, indented, index);
    }

    // Widens the natural hint by the same indent so a deep row's text is not cut off; the height
    // is the fixed item height, which the list's uniform item sizes rely on.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QSize natural = QStyledItemDelegate::sizeHint(option, index);
        return {natural.width() + index.data(FolderTreeModel::DepthRole).toInt() * layout::kFolderIndentPerLevel,
                layout::kFolderItemHeight};
    }
};

// Each name in the direction of its first strong letter, set apart from the list's right
// to left: a drive reads "C:", not ":C", and ".wine" keeps its dot in front.
QString isolatedName(const QString &name)
{
    // A name with no strong letter at all, such as "/" or a run of digits, keeps the list's own
    // right-to-left direction.
    QChar isolate(0x2067); // right-to-left isolate
    for (const QChar c : name) {
        // Only the first strong letter counts: the scan stops at it either way.
        if (c.direction() == QChar::DirL) {
            isolate = QChar(0x2066); // left-to-right isolate
            break;
        }
        if (c.direction() == QChar::DirR || c.direction() == QChar::DirAL)
            break;
    }
    // U+2069 closes the isolate so text around the name is not reordered with it. Only DisplayRole
    // carries these marks.
    return isolate + name + QChar(0x2069);
}

} // namespace

void FolderTreeModel::setRows(std::vector<FolderRow> rows)
{
    // A reset rather than row inserts: views drop their indexes and their current row, which
    // FolderTreeList::setRows sets again.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int FolderTreeModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant FolderTreeModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid indexes and any with a valid parent, so the row lookup below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FolderRow &row = m_rows[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return isolatedName(platform::qt::fromUtf8(row.name));
    // The bare name, without the direction marks of the display text.
    case NameRole:
        return platform::qt::fromUtf8(row.name);
    case Qt::AccessibleTextRole:
        return platform::qt::fromUtf8(spokenFolderName(row));
    case Qt::ToolTipRole:
    // The tooltip and PathRole both give the full path.
    case PathRole:
        return platform::qt::fromUtf8(row.path);
    case Qt::DecorationRole: {
        // Depth 0 rows are drawn as drives, deeper rows as open or closed folders by their open
        // flag.
        const QStyle::StandardPixmap pixmap = row.depth == 0 ? QStyle::SP_DriveHDIcon
            : row.open                                       ? QStyle::SP_DirOpenIcon
                                                             : QStyle::SP_DirClosedIcon;
        return QApplication::style()->standardIcon(pixmap);
    }
    case DepthRole:
        return row.depth;
    case OpenRole:
        return row.open;
    default:
        return {};
    }
}

FolderTreeList::FolderTreeList(QWidget *parent) : FocusedCurrentRow<QListView>(parent)
{
    setModel(&m_model);
    setItemDelegate(new FolderTreeDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Every row has the same fixed height from the delegate, so the view need not measure each
    // one.
    setUniformItemSizes(true);
    setIconSize(QSize(14, 14));
    // A double click only on a row; a single click just moves the current row through the base
    // view.
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            Q_EMIT rowOpened(index.row());
    });
}

void FolderTreeList::setRows(std::vector<FolderRow> rows, std::size_t currentRow)
{
    m_model.setRows(std::move(rows));
    // A currentRow past the last row gives an invalid index.
    const QModelIndex current = m_model.index(static_cast<int>(currentRow));
    setCurrentIndex(current);
    scrollTo(current);
}

void FolderTreeList::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (currentIndex().isValid())
            Q_EMIT rowOpened(currentIndex().row());
        // Accepted even without a current row, so Enter goes no further up to the window.
        event->accept();
        return;
    }
    // Arrows and other keys move the highlight as in any list; they open nothing.
    FocusedCurrentRow<QListView>::keyPressEvent(event);
}

} // namespace integrator::qt
