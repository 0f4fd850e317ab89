#include "ui/picture.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <cmath>
#include <cstring>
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

// ---- drawings stored in the cache folder ----

QString& diskCacheFolder() {
    static QString folder;
    return folder;
}

// At most this many bytes of drawings stay in the cache folder (the pictures of a few screens
// on a 4K monitor); the oldest go first.
constexpr qint64 kDiskCacheBytes = 192 * 1024 * 1024;

// A stored drawing: this header, then the rows of 32-bit pixels without padding.
struct StoredHeader {
    char magic[8];
    quint32 width;
    quint32 height;
    qint64 sourceSize;
    qint64 sourceTime;
};
constexpr char kMagic[8] = {'P', 'L', 'N', 'D', 'R', 'W', '0', '1'};

QString storedPath(const QString& key) {
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1);
    return diskCacheFolder() + QLatin1Char('/') + QString::fromLatin1(hash.toHex()) +
           QStringLiteral(".drawing");
}

StoredHeader headerFor(const QFileInfo& source, QSize device) {
    StoredHeader h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.width = quint32(device.width());
    h.height = quint32(device.height());
    h.sourceSize = source.size();
    h.sourceTime = source.lastModified().toMSecsSinceEpoch();
    return h;
}

// The stored drawing of key, or a null image when there is none that fits exactly.
QImage readStored(const QString& key, const QFileInfo& source, QSize device) {
    if (diskCacheFolder().isEmpty())
        return QImage();
    const QString path = storedPath(key);
    const QFileInfo info(path);
    // Only a plain file of our own: no link, no device, no pipe.
    if (!info.isFile() || info.isSymLink())
        return QImage();
    const StoredHeader expected = headerFor(source, device);
    const qint64 pixels = qint64(device.width()) * device.height() * 4;
    if (info.size() != qint64(sizeof(StoredHeader)) + pixels)
        return QImage();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    StoredHeader found{};
    if (file.read(reinterpret_cast<char*>(&found), sizeof found) != qint64(sizeof found) ||
        std::memcmp(&found, &expected, sizeof found) != 0) {
        return QImage();
    }
    QImage image(device, QImage::Format_RGB32);
    if (image.bytesPerLine() != device.width() * 4 ||
        file.read(reinterpret_cast<char*>(image.bits()), pixels) != pixels) {
        return QImage();
    }
    return image;
}

void writeStored(const QString& key, const QFileInfo& source, const QImage& image) {
    if (diskCacheFolder().isEmpty() || image.format() != QImage::Format_RGB32 ||
        image.bytesPerLine() != image.width() * 4) {
        return;
    }
    QDir folder(diskCacheFolder());
    if (!folder.exists() && !folder.mkpath(QStringLiteral(".")))
        return;
    const QFileInfoList old = folder.entryInfoList({QStringLiteral("*.drawing")},
                                                   QDir::Files | QDir::NoSymLinks, QDir::Time);
    qint64 total = image.sizeInBytes();
    for (const QFileInfo& file : old) {
        total += file.size();
        if (total > kDiskCacheBytes)
            QFile::remove(file.filePath());
    }
    const StoredHeader header = headerFor(source, image.size());
    // Written aside and renamed: a reader never sees half a drawing.
    QSaveFile file(storedPath(key));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(reinterpret_cast<const char*>(&header), sizeof header);
    file.write(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    file.commit();
}

}  // namespace

void Picture::setDiskCache(const QString& folder) {
    diskCacheFolder() = folder;
}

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
    const QFileInfo source(m_source);
    if (!m_source.isEmpty())
        image = readStored(key, source, device);
    if (image.isNull() && !m_source.isEmpty()) {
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
            painter.end();
            writeStored(key, source, image);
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
