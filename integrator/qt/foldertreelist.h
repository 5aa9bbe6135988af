#pragma once
// The folder tree list as drawn: rows indented by depth, from the right in a
// right-to-left window. A single click only highlights a row; a double click or Enter
// asks for it to be opened (rowOpened), and the rows come back from the presenter.
#include "integrator/core/foldertree.h"

#include "platform/qt/accessibility.h"

#include <QAbstractListModel>
#include <QListView>

#include <vector>

namespace integrator::qt {

class FolderTreeModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { DepthRole = Qt::UserRole + 1, PathRole, OpenRole, NameRole };

    using QAbstractListModel::QAbstractListModel;

    void setRows(std::vector<FolderRow> rows);
    const std::vector<FolderRow> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    std::vector<FolderRow> m_rows;
};

class FolderTreeList final : public platform::qt::FocusedCurrentRow<QListView> {
    Q_OBJECT
public:
    explicit FolderTreeList(QWidget *parent = nullptr);

    void setRows(std::vector<FolderRow> rows, std::size_t currentRow);

Q_SIGNALS:
    void rowOpened(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    FolderTreeModel m_model;
};

} // namespace integrator::qt
