#include "ui/picture.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <list>

namespace {

// At most this many bytes of drawings are kept: those of the board and the loading screen (made
// again every turn) on a 4K monitor.
constexpr qint64 kKeepBytes = 72 * 1024 * 1024;

struct Kept {
    QString key;
    QPixmap pixmap;
};

std::list<Kept>& kept() {
    static std::list<Kept> list;
    return list;
}

qint64 bytesOf(const QPixmap& p) {
    return qint64(p.width()) * p.height() * 4;
}

QPixmap findKept(const QString& key) {
    auto& list = kept();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->key == key) {
            list.splice(list.begin(), list, it);
            return list.front().pixmap;
        }
    }
    return QPixmap();
}

void keepDrawing(const QString& key, const QPixmap& pixmap) {
    auto& list = kept();
    list.push_front({key, pixmap});
    qint64 total = 0;
    for (auto it = list.begin(); it != list.end();) {
        total += bytesOf(it->pixmap);
        if (total > kKeepBytes && it != list.begin()) {
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

QString Picture::sourcePath(const QString& path) {
    const QFileInfo info(path);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".svg"));
}

Picture::Picture(const QString& path) : m_path(path) {
    const QString source = sourcePath(path);
    if (QFileInfo::exists(source))
        m_source = source;
    else
        m_rasterReadable = QImageReader(path).canRead();
}

QPixmap Picture::render(QSize size, qreal ratio, bool keep) const {
    if (isNull() || size.isEmpty())
        return QPixmap();
    const QSize device(static_cast<int>(std::lround(size.width() * ratio)),
                       static_cast<int>(std::lround(size.height() * ratio)));
    const QString key = QStringLiteral("%1|%2x%3|%4")
                            .arg(m_path)
                            .arg(device.width())
                            .arg(device.height())
                            .arg(ratio);
    if (QPixmap found = findKept(key); !found.isNull())
        return found;
    QImage image;
    if (!m_source.isEmpty()) {
        // Read for this drawing only: the parsed source is not kept.
        QSvgRenderer svg(m_source);
        if (svg.isValid()) {
            // Drawn on black, so opaque: a format without alpha is copied to the screen as it is.
            image = QImage(device, QImage::Format_RGB32);
            image.fill(Qt::black);
            QPainter painter(&image);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                                   QPainter::TextAntialiasing);
            svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(device)));
        }
    }
    if (image.isNull()) {
        QImage raster(m_path);
        if (raster.isNull())
            return QPixmap();
        image = raster.size() == device
                    ? std::move(raster)
                    : raster.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(ratio);
    if (keep)
        keepDrawing(key, pixmap);
    return pixmap;
}
