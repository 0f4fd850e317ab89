#include <QtTest>

#include "app/application.h"

// Qt's own dialogs and menus speak German: the print dialog, the file dialogs, the buttons of
// a dialog and a text box's context menu take their texts from Qt's German translations, which
// the application loads whatever the desktop's language is.
class TranslationsTest : public QObject {
    Q_OBJECT
  private slots:
    void qtTextsInGerman_data() {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::newRow("dialog button") << "QPlatformTheme"
                                       << "Cancel"
                                       << "Abbrechen";
        QTest::newRow("file dialog") << "QFileDialog"
                                     << "Look in:"
                                     << "Suchen in:";
        QTest::newRow("print dialog") << "QPrintDialog"
                                      << "Print"
                                      << "Drucken";
        QTest::newRow("context menu") << "QLineEdit"
                                      << "&Undo"
                                      << "&Rückgängig";
    }
    void qtTextsInGerman() {
        QFETCH(QString, context);
        QFETCH(QString, english);
        QFETCH(QString, german);
        QVERIFY(static_cast<PelunarApplication*>(QCoreApplication::instance())->qtTranslated());
        QCOMPARE(QCoreApplication::translate(qPrintable(context), qPrintable(english)), german);
    }
};

int main(int argc, char** argv) {
    // An English desktop: the translations must not depend on it.
    qputenv("LANG", "en_US.UTF-8");
    qputenv("LANGUAGE", "en");
    PelunarApplication app(argc, argv);
    TranslationsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_translations.moc"
