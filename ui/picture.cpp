#include "ui/picture.h"

#include <sys/stat.h>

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
#include <memory>

namespace {

// At most this many bytes of drawings are kept: those of the board and the loading screen (made
// again every turn) on a 4K monitor.
constexpr qint64 kKeepBytes = 72 * 1024 * 1024;

struct Kept {
    QString key;
    QImage image;
};

std::list<Kept>& kept() {
    static std::list<Kept> list;
    return list;
}

qint64 bytesOf(const QImage& image) {
    return qint64(image.width()) * image.height() * 4;
}

QImage findKept(const QString& key) {
    auto& list = kept();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->key == key) {
            list.splice(list.begin(), list, it);
            return list.front().image;
        }
    }
    return QImage();
}

void keepDrawing(const QString& key, const QImage& image) {
    auto& list = kept();
    list.push_front({key, image});
    qint64 total = 0;
    for (auto it = list.begin(); it != list.end();) {
        total += bytesOf(it->image);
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

// What a stored drawing was made from: the source file's size and time of change, or for a
// drawing made by the program's own code its version and 0.
struct Origin {
    qint64 size = 0;
    qint64 time = 0;
};

Origin originOf(const QFileInfo& source) {
    return {source.size(), source.lastModified().toMSecsSinceEpoch()};
}

StoredHeader headerFor(Origin origin, QSize device) {
    StoredHeader h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.width = quint32(device.width());
    h.height = quint32(device.height());
    h.sourceSize = origin.size;
    h.sourceTime = origin.time;
    return h;
}

void unmapStored(void* file) {
    delete static_cast<QFile*>(file);  // takes its mapping with it
}

// The stored drawing of key, or a null image when there is none that fits exactly. The image's
// pixels are the file's, mapped into memory rather than read: a screen paints straight from them
// and only the parts it paints are ever loaded. Drawings are replaced by renaming a new file
// into place, never written over, so the mapped pixels do not change under the image.
QImage readStored(const QString& key, Origin origin, QSize device) {
    if (diskCacheFolder().isEmpty())
        return QImage();
    const QString path = storedPath(key);
    const QFileInfo info(path);
    // Only a plain file of our own: no link, no device, no pipe.
    if (!info.isFile() || info.isSymLink())
        return QImage();
    const StoredHeader expected = headerFor(origin, device);
    const qint64 pixels = qint64(device.width()) * device.height() * 4;
    const qint64 total = qint64(sizeof(StoredHeader)) + pixels;
    if (info.size() != total)
        return QImage();
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly) || file->size() != total)
        return QImage();
    const uchar* mapped = file->map(0, total);
    if (!mapped || std::memcmp(mapped, &expected, sizeof expected) != 0)
        return QImage();
    QFile* owner = file.release();
    return QImage(mapped + sizeof(StoredHeader), device.width(), device.height(),
                  device.width() * 4, QImage::Format_RGB32, unmapStored, owner);
}

// Both names lead to the same folder.
bool sameFolder(const QString& a, const QString& b) {
    struct stat first {};
    struct stat second {};
    return !a.isEmpty() && !b.isEmpty() && ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

void writeStored(const QString& key, Origin origin, const QImage& image) {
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
    const StoredHeader header = headerFor(origin, image.size());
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

void Picture::forgetDiskCache(const QString& folder) {
    QDir dir(folder);
    if (folder.isEmpty() || !dir.exists() || sameFolder(folder, diskCacheFolder()))
        return;
    for (const QFileInfo& file :
         dir.entryInfoList({QStringLiteral("*.drawing")}, QDir::Files | QDir::NoSymLinks)) {
        QFile::remove(file.filePath());
    }
    // rmdir takes only empty folders.
    const QString parent = QFileInfo(dir.absolutePath()).absolutePath();
    if (QDir().rmdir(dir.absolutePath()))
        QDir().rmdir(parent);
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

QString Picture::keyOf(QSize device, qreal ratio) const {
    return QStringLiteral("%1|%2x%3|%4")
        .arg(m_path)
        .arg(device.width())
        .arg(device.height())
        .arg(ratio);
}

QImage Picture::image(QSize size, qreal ratio, bool keep) const {
    if (isNull() || size.isEmpty())
        return QImage();
    const QSize device(static_cast<int>(std::lround(size.width() * ratio)),
                       static_cast<int>(std::lround(size.height() * ratio)));
    const QString key = keyOf(device, ratio);
    if (QImage found = findKept(key); !found.isNull())
        return found;
    QImage image;
    const QFileInfo source(m_source);
    if (!m_source.isEmpty())
        image = readStored(key, originOf(source), device);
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
            writeStored(key, originOf(source), image);
        }
    }
    if (image.isNull()) {
        QImage raster(m_path);
        if (raster.isNull())
            return QImage();
        image = raster.size() == device
                    ? std::move(raster)
                    : raster.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    image.setDevicePixelRatio(ratio);
    if (keep)
        keepDrawing(key, image);
    return image;
}

QPixmap Picture::render(QSize size, qreal ratio, bool keep) const {
    return QPixmap::fromImage(image(size, ratio, keep));
}

QImage Picture::drawing(const QString& name, int version, QSize device, qreal ratio,
                        const std::function<void(QPainter&)>& draw) {
    if (device.isEmpty())
        return QImage();
    const QString key = QStringLiteral("drawn:%1|%2x%3|%4|%5")
                            .arg(name)
                            .arg(device.width())
                            .arg(device.height())
                            .arg(ratio)
                            .arg(version);
    const Origin origin{version, 0};
    QImage image = readStored(key, origin, device);
    if (image.isNull()) {
        image = QImage(device, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            draw(painter);
        }
        writeStored(key, origin, image);
    }
    image.setDevicePixelRatio(ratio);
    return image;
}
