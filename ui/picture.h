#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <functional>

class QPainter;

// A picture of the program's files, named as it is stored ("0.jpg", "hintergrund_brett.jpg").
// Where its SVG source stands beside it under the same name ("0.svg"), the picture is drawn from
// that at exactly the size it is shown, so it stays sharp at every scale and pixel ratio;
// otherwise (or when the source cannot be read) the raster file is scaled smoothly. The raster
// file alone is enough. Files are read only when a drawing is made, not when a kept one serves,
// so a screen made every turn does not read its pictures again.
class Picture {
  public:
    Picture() = default;
    explicit Picture(const QString& path);

    // Neither an SVG source nor a readable raster file.
    bool isNull() const { return m_source.isEmpty() && !m_rasterReadable; }
    // An SVG source stands beside the stored picture.
    bool isVector() const { return !m_source.isEmpty(); }
    QString path() const { return m_path; }

    // The picture at size logical pixels for a device pixel ratio (the pixmap carries the ratio).
    // A drawing made with keep is kept (the last ones, up to a memory budget), so screens made
    // again and again at one size (the board and the loading screen, every turn) draw their
    // pictures once. Without keep a kept drawing is used if there is one, but a new drawing
    // belongs to the caller alone and is gone with its last copy: a screen shown once in a while
    // holds no memory for its pictures once it is closed or hidden.
    QPixmap render(QSize size, qreal ratio, bool keep = true) const;
    // The same as an image: for painting straight from it, without making a pixmap first. A
    // drawing taken from the cache folder is the file's own pixels mapped into memory.
    QImage image(QSize size, qreal ratio, bool keep = true) const;

    // A drawing made by the program's own code rather than from a file, stored in the cache
    // folder like the pictures' drawings: a later start maps it instead of drawing it again.
    // name says what it shows, version changes whenever the code draws it differently, device is
    // its size in device pixels. draw paints it on an opaque black image of that size whose
    // pixel ratio is ratio. Without a cache folder it is drawn every time.
    static QImage drawing(const QString& name, int version, QSize device, qreal ratio,
                          const std::function<void(QPainter&)>& draw);

    // The SVG source of a stored picture name: the same name ending in ".svg".
    static QString sourcePath(const QString& path);

    // A folder of the user's own (the program's cache folder) where drawings from SVG sources
    // are also stored, one file per picture and size, so that a later start copies them from
    // there instead of drawing them again: the first window appears sooner. A stored drawing
    // counts only for the same source file (path, size and time of change) and device size,
    // and only when its file has exactly the expected structure. The folder holds a bounded
    // amount; the oldest drawings go first. Empty (the default): none.
    static void setDiskCache(const QString& folder);
    // Removes the drawings stored in folder (a cache folder no longer used), then the folder
    // and its parent when nothing else is left in them. Anything else found there stays, and
    // nothing is removed when folder is the cache folder in use (a file system that does not
    // tell capitals from small letters).
    static void forgetDiskCache(const QString& folder);

  private:
    QString keyOf(QSize device, qreal ratio) const;

    QString m_path;
    QString m_source;  // the SVG source; empty: none
    bool m_rasterReadable = false;
};
