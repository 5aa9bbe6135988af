#pragma once
// The preview picture: a book's thumbnail stretched over the preview area (each direction
// by itself, so a picture of another shape is distorted), or the notice "לא נמצאה תמונה"
// in red, centred on white, when there is no picture to show.
#include <QFont>
#include <QImage>
#include <QSize>

#include <string>

namespace browser::qt {

// The notice's font: the window's font at 18 points (the notice is drawn in red).
QFont noticeFont(const QFont &windowFont);

// preview becomes the picture stretched to area (nearest neighbour).
void drawStretched(QImage &preview, const QImage &picture, QSize area);

// preview becomes white at area with the notice centred on it.
void drawNotice(QImage &preview, QSize area, const QFont &font);

// Decodes the thumbnail at nativePath and draws it stretched over area into preview;
// false, leaving preview as it was, when it cannot be shown for any reason (the window
// then draws the notice, as its presenter says).
bool drawThumbnail(QImage &preview, const std::string &nativePath, QSize area);

} // namespace browser::qt
