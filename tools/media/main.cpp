// pelunar-media SOURCE_DIR OUT_DIR
// pelunar-media --icons SOURCE_DIR ICON_DIR
//
// Renders the game's media from the sources in media/ into the program's folder: the pictures
// from SVG (backgrounds and companions as JPEG, the icon as PNG), the two sounds from their
// recipes, and copies the instructions and the desktop entry. Beside every JPEG it puts the SVG
// source under the JPEG's name ("0.svg" beside "0.jpg"): the game draws from it at whatever
// size a screen is shown, and falls back to the JPEG without it. Exits non-zero on the first
// source that cannot be read, so a broken source breaks the build instead of the game.
//
// With --icons it writes the application icon for installing instead: ICON_DIR/hicolor/ with
// the SVG under scalable/apps/ and a PNG per size under NxN/apps/, named by the application id.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

#include "synth.h"
#include "ui/media_names.h"

namespace {

struct Picture {
    const char* source;  // in media/pictures
    const char* target;  // in OUT_DIR
    int width;
    int height;
};

// Every background is the full client area of a screen; the companions fit the board's
// picture box (2775 x 4575 twips).
const Picture kPictures[] = {
    {"hintergrund_menu.svg", media::kBackgroundMenu, 1023, 766},
    {"hintergrund_einstellungen.svg", media::kBackgroundSettings, 1023, 766},
    {"hintergrund_tasten.svg", media::kBackgroundKeys, 1023, 766},
    {"hintergrund_auswahl.svg", media::kBackgroundCompanions, 1023, 766},
    {"hintergrund_brett.svg", media::kBackgroundBoard, 1023, 766},
    {"hintergrund_lade.svg", media::kBackgroundLoading, 1023, 766},
    {"hintergrund_sieger.svg", media::kBackgroundCeremony, 1023, 766},
    {"hintergrund_highscore.svg", media::kBackgroundHighscore, 1023, 766},
    {"hintergrund_login.svg", media::kBackgroundLogin, 1023, 766},
    {"hintergrund_db.svg", media::kBackgroundEditor, 1023, 766},
    {"hintergrund_klasse.svg", media::kBackgroundLesson, 1023, 766},
    {"figur_0_ritter_olbrecht.svg", "0.jpg", 185, 305},
    {"figur_1_malou.svg", "1.jpg", 185, 305},
    {"figur_2_fenwick.svg", "2.jpg", 185, 305},
    {"figur_3_brummbart.svg", "3.jpg", 185, 305},
    {"figur_4_kiro_lu.svg", "4.jpg", 185, 305},
    {"pelunar.svg", media::kIcon, 256, 256},
};

const char* const kSounds[][2] = {
    {"kung.recipe", media::kSoundLoading},
    {"champ.recipe", media::kSoundFanfare},
};

QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

bool writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        err() << "pelunar-media: cannot write " << path << "\n";
        return false;
    }
    return true;
}

bool renderPicture(const QDir& sources, const QDir& out, const Picture& picture) {
    const QString source = sources.filePath(QStringLiteral("pictures/") + picture.source);
    QSvgRenderer renderer(source);
    if (!renderer.isValid()) {
        err() << "pelunar-media: cannot read " << source << "\n";
        return false;
    }
    const QString target = out.filePath(QString::fromLatin1(picture.target));
    const bool png = target.endsWith(QLatin1String(".png"));
    QImage image(picture.width, picture.height, QImage::Format_ARGB32_Premultiplied);
    image.fill(png ? Qt::transparent : Qt::black);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                               QPainter::TextAntialiasing);
        renderer.render(&painter, QRectF(0, 0, picture.width, picture.height));
    }
    const bool saved = png ? image.save(target, "PNG")
                           : image.convertToFormat(QImage::Format_RGB32).save(target, "JPG", 90);
    if (!saved) {
        err() << "pelunar-media: cannot write " << target << "\n";
        return false;
    }
    if (png)
        return true;
    QFile svg(source);
    if (!svg.open(QIODevice::ReadOnly)) {
        err() << "pelunar-media: cannot read " << source << "\n";
        return false;
    }
    const QString installed = out.filePath(QFileInfo(target).completeBaseName() + ".svg");
    return writeFile(installed, svg.readAll());
}

bool renderSound(const QDir& sources, const QDir& out, const char* recipeName, const char* target) {
    const QString path = sources.filePath(QStringLiteral("sounds/") + recipeName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err() << "pelunar-media: cannot read " << path << "\n";
        return false;
    }
    synth::Recipe recipe;
    QString error;
    if (!synth::parseRecipe(QString::fromUtf8(file.readAll()), recipe, error)) {
        err() << "pelunar-media: " << path << ": " << error << "\n";
        return false;
    }
    return writeFile(out.filePath(QString::fromLatin1(target)),
                     synth::waveFile(synth::render(recipe), recipe.rate));
}

bool copyFile(const QDir& sources, const QDir& out, const QString& name) {
    QFile file(sources.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        err() << "pelunar-media: cannot read " << file.fileName() << "\n";
        return false;
    }
    return writeFile(out.filePath(name), file.readAll());
}

// The desktop entry in media/ is the installed one: it starts "pelunar" from the path and names
// the icon by the application id. The copy in the working folder starts the game built there
// instead, in that folder, with the icon beside it.
bool writeDesktopEntry(const QDir& sources, const QDir& out) {
    QFile file(sources.filePath(QLatin1String(media::kApplicationId) + QStringLiteral(".desktop")));
    if (!file.open(QIODevice::ReadOnly)) {
        err() << "pelunar-media: cannot read " << file.fileName() << "\n";
        return false;
    }
    const QString folder = out.absolutePath();
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.startsWith(QLatin1String("Exec=")))
            line = QStringLiteral("Exec=") + folder + QStringLiteral("/pelunar\nPath=") + folder;
        else if (line.startsWith(QLatin1String("Icon=")))
            line = QStringLiteral("Icon=") + out.filePath(QString::fromLatin1(media::kIcon));
    }
    return writeFile(out.filePath(QStringLiteral("pelunar.desktop")), lines.join('\n').toUtf8());
}

// The icon sizes a desktop looks for in the hicolor theme.
const int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

bool writeIcons(const QDir& sources, const QDir& out) {
    const QString source = sources.filePath(QStringLiteral("pictures/pelunar.svg"));
    QSvgRenderer renderer(source);
    QFile svg(source);
    if (!renderer.isValid() || !svg.open(QIODevice::ReadOnly)) {
        err() << "pelunar-media: cannot read " << source << "\n";
        return false;
    }
    const QString name = QString::fromLatin1(media::kApplicationId);
    const QString scalable = QStringLiteral("hicolor/scalable/apps");
    if (!out.mkpath(scalable) ||
        !writeFile(out.filePath(scalable + QLatin1Char('/') + name + QStringLiteral(".svg")),
                   svg.readAll())) {
        return false;
    }
    for (const int side : kIconSizes) {
        const QString folder = QStringLiteral("hicolor/%1x%1/apps").arg(side);
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            renderer.render(&painter, QRectF(0, 0, side, side));
        }
        const QString target =
            out.filePath(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        if (!out.mkpath(folder) || !image.save(target, "PNG")) {
            err() << "pelunar-media: cannot write " << target << "\n";
            return false;
        }
    }
    QTextStream(stdout) << "pelunar-media: icons in " << out.absolutePath() << "\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);  // fonts for the lettering in the pictures
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--icons"))
        return writeIcons(QDir(args[2]), QDir(args[3])) ? 0 : 1;
    if (args.size() != 3) {
        err() << "usage: pelunar-media SOURCE_DIR OUT_DIR\n"
                 "       pelunar-media --icons SOURCE_DIR ICON_DIR\n";
        return 2;
    }
    const QDir sources(args[1]);
    const QDir out(args[2]);
    if (!out.exists() && !QDir().mkpath(out.absolutePath())) {
        err() << "pelunar-media: cannot create " << out.absolutePath() << "\n";
        return 1;
    }
    int made = 0;
    for (const Picture& picture : kPictures) {
        if (!renderPicture(sources, out, picture))
            return 1;
        // The JPEG and its source, or the icon alone.
        made += QString::fromLatin1(picture.target).endsWith(QLatin1String(".png")) ? 1 : 2;
    }
    for (const auto& sound : kSounds) {
        if (!renderSound(sources, out, sound[0], sound[1]))
            return 1;
        ++made;
    }
    if (!copyFile(sources, out, QString::fromLatin1(media::kInstructions)))
        return 1;
    if (!writeDesktopEntry(sources, out))
        return 1;
    made += 2;
    QTextStream(stdout) << "pelunar-media: " << made << " files in " << out.absolutePath() << "\n";
    return 0;
}
