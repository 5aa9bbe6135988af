// The main window's dialogs: the save dialog and the view menu's font and colour.
#include "browser/qt/browserwindow.h"

#include "platform/qt/qtext.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QListView>

namespace browser::qt {
namespace {

// The font as the dialog can show it: an installed family (Arial may be stood in for)
// and the name of the installed style that draws it. Without a style name the dialog
// looks for a style text of its own, which a translated dialog does not find in the
// family's list; it then picks the list's first style (often "Bold Italic") and OK
// without a change would turn the list bold italic.
QFont fontForDialog(const QFont &font)
{
    QFont offered = font;
    const QFontInfo drawn(font);
    offered.setFamily(drawn.family());
    const QStringList styles = QFontDatabase::styles(drawn.family());
    if (!drawn.styleName().isEmpty() && styles.contains(drawn.styleName())) {
        offered.setStyleName(drawn.styleName());
        return offered;
    }
    for (const QString &style : styles) {
        if (QFontDatabase::weight(drawn.family(), style) == drawn.weight()
            && QFontDatabase::italic(drawn.family(), style) == drawn.italic()) {
            offered.setStyleName(style);
            break;
        }
    }
    return offered;
}

} // namespace

std::optional<std::string> BrowserWindow::askSaveFile(const std::optional<std::string> &nativeFolder,
                                                      const std::string &fileName)
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDirectory(nativeFolder ? platform::qt::fromUtf8(*nativeFolder) : QDir::homePath());
    dialog.selectFile(platform::qt::fromUtf8(fileName));
    dialog.setNameFilter(QStringLiteral("*.pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toUtf8().toStdString();
}

void BrowserWindow::chooseListFont()
{
    if (!m_fontDialog) {
        m_fontDialog = new QFontDialog(this);
        m_fontDialog->setObjectName(QStringLiteral("FontDialog1"));
    }
    const QFont before = m_bookList->font();
    m_fontDialog->setCurrentFont(fontForDialog(before));
    // The rows take the new font's height, and the author column moves with its
    // character width at once.
    if (m_fontDialog->exec() == QDialog::Accepted)
        m_bookList->setFont(m_fontDialog->selectedFont());
}

void BrowserWindow::chooseListColour()
{
    if (!m_colourDialog) {
        m_colourDialog = new QColorDialog(this);
        m_colourDialog->setObjectName(QStringLiteral("ColorDialog1"));
    }
    m_colourDialog->setCurrentColor(m_bookList->palette().color(QPalette::Base));
    if (m_colourDialog->exec() == QDialog::Accepted) {
        QPalette colours = m_bookList->palette();
        colours.setColor(QPalette::Base, m_colourDialog->selectedColor());
        m_bookList->setPalette(colours);
    }
}

} // namespace browser::qt
