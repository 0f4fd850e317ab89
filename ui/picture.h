#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <memory>

class QSvgRenderer;

// A picture of the working folder, named as it is stored ("0.jpg", "hintergrund_brett.jpg").
// Where its SVG source stands beside it under the same name ("0.svg"), the picture is drawn from
// that at exactly the size it is shown, so it stays sharp at every scale and pixel ratio;
// otherwise the raster file is scaled smoothly. The raster file alone is enough.
class Picture {
  public:
    Picture() = default;
    explicit Picture(const QString& path);

    bool isNull() const { return !m_svg && m_raster.isNull(); }
    bool isVector() const { return m_svg != nullptr; }
    QString path() const { return m_path; }

    // The picture at size logical pixels for a device pixel ratio (the pixmap carries the ratio).
    // The last drawings are kept (up to a memory budget), so screens made again and again at one
    // size (the board and the loading screen, every turn) draw their pictures once.
    QPixmap render(QSize size, qreal ratio) const;

    // The SVG source of a stored picture name: the same name ending in ".svg".
    static QString sourcePath(const QString& path);

  private:
    QString m_path;
    std::shared_ptr<QSvgRenderer> m_svg;
    QImage m_raster;
};
