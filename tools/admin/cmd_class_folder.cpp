// pelunar-admin class-folder: prepares or repairs a data folder shared by a class, so that the
// teacher stays in charge of it (data/class_folder.h says what it sets).
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "admin_command.h"
#include "admin_data_args.h"
#include "data/class_folder.h"
#include "data/data_folder.h"

namespace {

constexpr const char* kUsage =
    "class-folder DIR --group KLASSE --teacher LEHRER   (als root: richtet den Klassenordner DIR "
    "ein oder repariert ihn; die Lehrkraft besitzt Wörterbücher, Sperrlisten-Änderungen und "
    "Kennwort, die Gruppe trägt sich in die Highscoreliste ein)";

// The files a new class folder starts with: the installed defaults, or beside the build's run
// folder those the build made.
QString defaultsFolder() {
    // An empty result from installedFilesFolder means no installed files folder was found. The
    // fallback is a "defaults" folder beside the program's folder, for example build/bin gives
    // build/defaults. If that is not a folder, the result is empty.
    const QString program = QCoreApplication::applicationDirPath();
    const QString installed = data::installedFilesFolder(program);
    if (!installed.isEmpty())
        return installed + QStringLiteral("/defaults");
    const QString built = QDir::cleanPath(program + QStringLiteral("/../defaults"));
    return QFileInfo(built).isDir() ? built : QString();
}

int runClassFolder(const QStringList& args) {
    QString folder;
    QString groupText;
    QString teacherText;
    // --group and --teacher take the next argument only when one follows, so a trailing "--group"
    // falls to the wrong-use branch. A repeated option overwrites the earlier value. The first
    // argument that is not an option is the folder, and any second one is rejected.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--group") && i + 1 < args.size()) {
            groupText = args[++i];
        } else if (arg == QLatin1String("--teacher") && i + 1 < args.size()) {
            teacherText = args[++i];
        } else if (!arg.startsWith(QLatin1String("--")) && folder.isEmpty()) {
            folder = arg;
        } else {
            return admin::wrongUse(QStringLiteral("unerwartetes Argument „%1“").arg(arg), kUsage);
        }
    }
    if (folder.isEmpty() || groupText.isEmpty() || teacherText.isEmpty()) {
        return admin::wrongUse(QStringLiteral("Ordner, --group und --teacher werden gebraucht"),
                               kUsage);
    }
    // Relative paths are refused, so the folder named in the report and in the configuration hint
    // below is the same path whatever the current folder is.
    if (QDir::isRelativePath(folder)) {
        return admin::wrongUse(
            QStringLiteral("der Ordner „%1“ muss als absoluter Pfad angegeben werden").arg(folder),
            kUsage);
    }
    QTextStream err(stderr);
    const group* classGroup = ::getgrnam(groupText.toLocal8Bit().constData());
    const passwd* teacher = ::getpwnam(teacherText.toLocal8Bit().constData());
    // Both names are looked up before the root check, so a mistyped group or account is reported
    // even when the caller is not root. Each failure returns 1 before any change is made.
    if (!classGroup || !teacher) {
        err << "pelunar-admin class-folder: "
            << (!classGroup
                    ? QStringLiteral("die Gruppe „%1“ gibt es nicht").arg(groupText)
                    : QStringLiteral("das Benutzerkonto „%1“ gibt es nicht").arg(teacherText))
            << "; nichts wurde geändert.\n";
        return 1;
    }
    if (::geteuid() != 0) {
        err << "pelunar-admin class-folder: nur root darf Besitzer und Rechte eines "
               "Klassenordners setzen; nichts wurde geändert.\n";
        return 1;
    }
    data::ClassFolderRequest request;
    request.folder = folder;
    request.teacher = teacher->pw_uid;
    request.group = classGroup->gr_gid;
    request.defaultsFolder = defaultsFolder();
    // prepareClassFolder sets owners and rights. Its lines and warnings go to stdout, its problems
    // to stderr, and a report that is not ok gives exit code 1.
    const data::ClassFolderReport report = data::prepareClassFolder(request);

    QTextStream out(stdout);
    for (const QString& line : report.lines) out << line << "\n";
    for (const QString& warning : report.warnings) out << "Hinweis: " << warning << "\n";
    const data::DataFolderInputs inputs =
        data::dataFolderInputs(QCoreApplication::applicationDirPath());
    // Both sides go through cleanPath, so "/srv/klasse/" and "/srv/klasse" count as the same
    // folder and give no hint.
    if (data::configuredClassFolder(inputs.configFile) != QDir::cleanPath(folder)) {
        out << "Hinweis: Damit das Spiel diesen Ordner benutzt, in " << inputs.configFile
            << " die Zeilen „[Klasse]“ und „Ordner=" << QDir::cleanPath(folder) << "“ eintragen.\n";
    }
    for (const QString& problem : report.problems)
        err << "pelunar-admin class-folder: " << problem << "\n";
    // A failed write to stdout gives exit code 1 even when the folder was prepared without
    // problems.
    return admin::finishOutput(out, report.ok() ? 0 : 1);
}

AdminCommandRegistration reg{{"class-folder", kUsage, runClassFolder}};

}  // namespace
