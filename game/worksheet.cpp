/*
 * Lays out the worksheet and writes it. Worksheet::of collects a board's distinct words.
 * paintWorksheet sets an A4 page layout, begins a QPainter and hands both to Pages, which draws
 * the board page and then either the solution pages or only the last footer. Pages keeps the
 * running page number and converts millimetres to device pixels; each page's footer is drawn just
 * before the next page starts, or at the very end. writeWorksheetPdf paints through a QPdfWriter
 * into any open device. writeWorksheetFile wraps that in a QSaveFile, so the target is replaced
 * only after the data has been flushed and synced; otherwise the temporary file is discarded and a
 * German reason is returned.
 */
#include "game/worksheet.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <map>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// Keeps the first occurrence of each word and drops later duplicates, so the words stay in the
// order the solutions list them; an empty solution list gives a sheet with no words.
Worksheet Worksheet::of(std::uint32_t number, Language language, const SolutionList& solutions) {
    Worksheet sheet;
    sheet.letters = solutions.letters();
    sheet.number = number;
    sheet.language = language;
    QSet<QString> seen;
    for (std::int32_t k = 0; k < solutions.size(); ++k) {
        const QString word = solutions.word(k);
        if (!seen.contains(word)) {
            seen.insert(word);
            sheet.words.append(word);
        }
    }
    return sheet;
}

// The map's std::greater ordering puts the longest length first, and each group is sorted with
// QString's operator<, which compares UTF-16 code units. Example: HAUS, AB, BAUM gives (4: BAUM,
// HAUS) and then (2: AB). The length is QString::size, a count of UTF-16 code units.
std::vector<std::pair<int, QStringList>> wordsByLength(const QStringList& words) {
    std::map<int, QStringList, std::greater<>> groups;
    for (const QString& word : words) groups[static_cast<int>(word.size())].append(word);
    std::vector<std::pair<int, QStringList>> result;
    result.reserve(groups.size());
    for (auto& [length, group] : groups) {
        std::sort(group.begin(), group.end());
        result.emplace_back(length, std::move(group));
    }
    return result;
}

QString languageName(Language language) {
    // Every language other than deutsch is named Englisch.
    return language == Language::deutsch ? QStringLiteral("Deutsch") : QStringLiteral("Englisch");
}

QString worksheetTitle(std::uint32_t number) {
    return QStringLiteral("Pelunar Arbeitsblatt Brett-Nr. %1").arg(number);
}

namespace {

// Applied to all four sides by the page layout that paintWorksheet sets.
constexpr double kMarginMm = 15.0;
const QString kFontFamily = QStringLiteral("Liberation Sans");

QFont font(double points, bool bold = false) {
    QFont f(kFontFamily);
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// The number gets German digit grouping (1234 becomes 1.234). Only a count of exactly one takes
// the singular, so zero reads "0 Wörter".
QString counted(qsizetype count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(QLocale(QLocale::German).toString(count),
                                       QString::fromUtf8(count == 1 ? one : many));
}

// Lays the pages out in device pixels; mm() converts millimetres.
class Pages {
  public:
    // Holds references to the device, painter and sheet, which must outlive it. The resolution and
    // size are read once here, so the page layout must already be set on the device, as
    // paintWorksheet does before constructing this.
    Pages(QPagedPaintDevice& device, QPainter& painter, const Worksheet& sheet)
        : m_device(device),
          m_painter(painter),
          m_sheet(sheet),
          m_dpi(device.logicalDpiY()),
          m_width(device.width()),
          m_height(device.height()) {}

    // An inch is 25.4 millimetres: at 300 dpi, mm(10) is 10 × 300 / 25.4 ≈ 118 pixels.
    double mm(double millimetres) const { return millimetres * m_dpi / 25.4; }

    void boardPage();
    // Pages 2 and later. False when a new page could not be started.
    bool wordPages();
    // The footer of the last page, when the board page is the only one.
    void lastFooter() { footer(); }

  private:
    void footer();
    bool newPage();
    // Text in a rectangle, with flags as QPainter::drawText.
    void text(const QRectF& rect, int flags, const QString& s, const QFont& f,
              const QColor& colour = Qt::black) {
        m_painter.setFont(f);
        m_painter.setPen(colour);
        m_painter.drawText(rect, flags, s);
    }

    QPagedPaintDevice& m_device;
    QPainter& m_painter;
    const Worksheet& m_sheet;
    double m_dpi;
    double m_width;
    double m_height;
    // Number of the page being painted; footer() prints it and newPage() advances it.
    int m_page = 1;
};

// Draws one grey 5 mm line of text, right-aligned at the very bottom, inside the 8 mm that
// boardPage and wordPages leave free above the page end.
void Pages::footer() {
    const QRectF line(0, m_height - mm(5), m_width, mm(5));
    text(line, Qt::AlignRight | Qt::AlignBottom,
         QStringLiteral("Pelunar · Brett-Nr. %1 · Seite %2").arg(m_sheet.number).arg(m_page),
         font(8), QColor(110, 110, 110));
}

// The footer goes onto the current page before that page is ended, so every page but the last gets
// its footer here. The page count rises only when the device has actually started a new page.
bool Pages::newPage() {
    footer();
    if (!m_device.newPage())
        return false;
    ++m_page;
    return true;
}

void Pages::boardPage() {
    const QString number = QStringLiteral("Brett-Nr. %1").arg(m_sheet.number);
    text(QRectF(0, 0, m_width, mm(10)), Qt::AlignLeft | Qt::AlignVCenter,
         QStringLiteral("Pelunar – Arbeitsblatt"), font(20, true));
    // Title and number share one 10 mm band, aligned to opposite sides.
    text(QRectF(0, 0, m_width, mm(10)), Qt::AlignRight | Qt::AlignVCenter, number, font(20, true));
    text(QRectF(0, mm(11), m_width, mm(7)), Qt::AlignRight | Qt::AlignVCenter,
         QStringLiteral("Sprache: %1").arg(languageName(m_sheet.language)), font(12));
    // The board has no umlauts and no ß: the pupils read its words as they are spelt on it.
    if (m_sheet.language == Language::deutsch) {
        text(QRectF(0, mm(11), m_width, mm(7)), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Auf dem Brett: ") + QString::fromUtf8(kBoardSpelling), font(12));
    }

    // The pupil's name on a line.
    const QFont nameFont = font(13);
    const double nameBase = mm(28);
    text(QRectF(0, nameBase - mm(7), mm(20), mm(7)), Qt::AlignLeft | Qt::AlignBottom,
         QStringLiteral("Name:"), nameFont);
    // The label's rectangle ends at the baseline and is bottom-aligned, so "Name:" sits on the
    // line drawn from 18 mm to 120 mm.
    m_painter.setPen(QPen(Qt::black, mm(0.3)));
    m_painter.drawLine(QPointF(mm(18), nameBase), QPointF(mm(120), nameBase));

    // The board: 10 columns by 9 rows of large letters in square cells.
    const double cell = std::min(m_width / board::kColumns, mm(17));
    const double gridLeft = (m_width - cell * board::kColumns) / 2.0;
    const double gridTop = mm(36);
    QFont letterFont = font(30, true);
    m_painter.setPen(QPen(QColor(90, 90, 90), mm(0.35)));
    m_painter.setBrush(Qt::NoBrush);
    // Rows are counted from 1 and columns from 0, as board::zellindex takes them, so the box's y
    // uses row - 1.
    for (int row = 1; row <= board::kRows; ++row) {
        for (int column = 0; column < board::kColumns; ++column) {
            const QRectF box(gridLeft + column * cell, gridTop + (row - 1) * cell, cell, cell);
            // text() leaves the pen set to the letter colour, so the grid pen must be set again
            // before each cell's frame is drawn.
            m_painter.setPen(QPen(QColor(90, 90, 90), mm(0.35)));
            m_painter.drawRect(box);
            text(box, Qt::AlignCenter,
                 QString(QLatin1Char(m_sheet.letters[std::size_t(board::zellindex(row, column))])),
                 letterFont);
        }
    }
    const double gridBottom = gridTop + cell * board::kRows;

    // A box for the words the pupil finds, ruled every 8 mm.
    const double boxTop = gridBottom + mm(8);
    const double boxBottom = m_height - mm(8);
    // The box is drawn only when more than 20 mm remain between the grid and the bottom margin;
    // otherwise the page has no writing box.
    if (boxBottom - boxTop > mm(20)) {
        const QRectF box(0, boxTop, m_width, boxBottom - boxTop);
        m_painter.setPen(QPen(Qt::black, mm(0.4)));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(box);
        text(QRectF(mm(3), boxTop + mm(1.5), m_width - mm(6), mm(7)),
             Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Meine Wörter:"), font(13, true));
        text(QRectF(mm(3), boxTop + mm(1.5), m_width - mm(6), mm(7)),
             Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Anzahl: ______"), font(12));
        m_painter.setPen(QPen(QColor(170, 170, 170), mm(0.2)));
        // Rules start 17 mm below the box top, beneath the heading row, and stop 3 mm above the
        // box's bottom edge.
        for (double y = boxTop + mm(17); y < boxBottom - mm(3); y += mm(8)) {
            m_painter.drawLine(QPointF(mm(3), y), QPointF(m_width - mm(3), y));
        }
    }
}

bool Pages::wordPages() {
    const QString number = QStringLiteral("Brett-Nr. %1").arg(m_sheet.number);
    const QFont headingFont = font(11, true);
    const QFont wordFont = font(10);
    // Metrics are taken on the device, so widths and heights are in its pixels and agree with
    // mm().
    const QFontMetricsF wordMetrics(wordFont, &m_device);
    const QFontMetricsF headingMetrics(headingFont, &m_device);
    const double lineHeight = wordMetrics.height() * 1.25;
    const double headingHeight = headingMetrics.height() * 1.6;
    const double gap = mm(4);
    // Words end 8 mm above the page end, which leaves room for the footer.
    const double bottom = m_height - mm(8);

    double y = 0;
    // Draws a page's heading and moves the shared y below it; only the first solution page also
    // gets the word count and language line.
    auto pageHead = [&](bool first) {
        text(QRectF(0, 0, m_width, mm(9)), Qt::AlignLeft | Qt::AlignVCenter,
             first ? QStringLiteral("Lösungen: alle Wörter von %1").arg(number)
                   : QStringLiteral("Lösungen von %1 (Fortsetzung)").arg(number),
             font(15, true));
        y = mm(10);
        if (first) {
            text(QRectF(0, y, m_width, mm(6)), Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("%1 auf dem Brett · Sprache: %2")
                     .arg(counted(m_sheet.words.size(), "Wort", "Wörter"),
                          languageName(m_sheet.language)),
                 font(11));
            y += mm(8);
        }
        y += mm(2);
    };

    // Ends the board page (drawing its footer) and starts page 2. A device that refuses a new page
    // ends the layout with false.
    if (!newPage())
        return false;
    pageHead(true);
    for (const auto& [length, group] : wordsByLength(m_sheet.words)) {
        // A group's heading never stands alone at the foot of a page.
        if (y + headingHeight + lineHeight > bottom) {
            if (!newPage())
                return false;
            pageHead(false);
        }
        const QString letters = counted(length, "Buchstabe", "Buchstaben");
        // Words are drawn with the painter directly, not through text(), so the word font and
        // black pen are restored after each heading. This also covers pageHead, which leaves the
        // heading font set.
        auto groupHead = [&](const QString& caption) {
            text(QRectF(0, y, m_width, headingHeight), Qt::AlignLeft | Qt::AlignVCenter, caption,
                 headingFont);
            y += headingHeight;
            m_painter.setFont(wordFont);
            m_painter.setPen(Qt::black);
        };
        groupHead(QStringLiteral("%1: %2").arg(letters, counted(group.size(), "Wort", "Wörter")));
        double x = 0;
        for (const QString& word : group) {
            const double width = wordMetrics.horizontalAdvance(word);
            // Wraps when the word would pass the right edge. The x > 0 test puts a word wider than
            // the page at the start of the current line, instead of leaving an empty line before
            // it.
            if (x > 0 && x + width > m_width) {
                x = 0;
                y += lineHeight;
            }
            // Tested after wrapping, so the line the word will be drawn on is the one checked
            // against bottom.
            if (y + lineHeight > bottom) {
                // A group that goes on over the page says so.
                if (!newPage())
                    return false;
                pageHead(false);
                groupHead(QStringLiteral("%1 (Fortsetzung)").arg(letters));
            }
            // drawText with a point places the baseline, so the ascent is added to put the top of
            // the text at y.
            m_painter.drawText(QPointF(x, y + wordMetrics.ascent()), word);
            x += width + gap;
        }
        // Steps past the group's last line and adds 2 mm before the next heading. With no words at
        // all, only the first page heading is drawn.
        y += lineHeight + mm(2);
    }
    // Footer of the last solution page, which no newPage call has closed.
    footer();
    return true;
}

}  // namespace

bool paintWorksheet(QPagedPaintDevice& device, const Worksheet& sheet, WorksheetPages pages) {
    // The layout is set before the painter begins, so the first page and the size Pages reads
    // already follow it.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
    QPainter painter;
    // For a PDF device, begin fails when the output cannot be written, and nothing is painted.
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    Pages layout(device, painter, sheet);
    layout.boardPage();
    bool written = true;
    if (pages == WorksheetPages::Full)
        written = layout.wordPages();
    else
        layout.lastFooter();
    // end() comes first in the expression, so the painter is always ended, even when the word
    // pages failed.
    return painter.end() && written;
}

bool writeWorksheetPdf(QIODevice& out, const Worksheet& sheet, WorksheetPages pages) {
    bool painted = false;
    {
        // The writer lives only in this block, so it is destroyed before the device's error state
        // is read below.
        QPdfWriter pdf(&out);
        // The device reports this resolution as its dpi, and Pages uses that dpi to convert
        // millimetres.
        pdf.setResolution(300);
        pdf.setTitle(worksheetTitle(sheet.number));
        pdf.setCreator(QStringLiteral("Pelunar"));
        painted = paintWorksheet(pdf, sheet, pages);
    }
    if (!painted)
        return false;
    // The PDF engine does not report a short write; the device remembers it.
    if (const auto* file = qobject_cast<const QFileDevice*>(&out))
        return file->error() == QFileDevice::NoError;
    return true;
}

namespace {

// Why a file could not be written, in German; the system's own words (English) in brackets.
QString writeProblem(const QFileDevice& file) {
    QString reason;
    // Open and permission errors mean the file could not be created. A rename error means the
    // finished temporary file could not replace the target. Every other error is reported as a
    // failed write.
    switch (file.error()) {
        case QFileDevice::OpenError:
        case QFileDevice::PermissionsError:
            reason = QStringLiteral("Die Datei kann dort nicht angelegt werden.");
            break;
        case QFileDevice::RenameError:
            reason =
                QStringLiteral("Die fertige Datei konnte nicht an ihren Platz gebracht werden.");
            break;
        default:
            reason = QStringLiteral(
                "Beim Schreiben ist ein Fehler aufgetreten. Ist der "
                "Datenträger voll?");
            break;
    }
    const QString system = file.errorString();
    // The system's text is appended unless it is empty or the generic "Unknown error".
    if (!system.isEmpty() && system != QLatin1String("Unknown error"))
        reason += QStringLiteral(" (%1)").arg(system);
    return reason;
}

// Waits until the file's data is on the disk; false when the system reports a write error then
// (a disk that fills up or fails only when the data is stored).
bool syncedToDisk(QFileDevice& file) {
#ifdef Q_OS_UNIX
    const int handle = file.handle();
    // A missing handle (-1) skips the sync. EINVAL and EROFS, which fsync reports for files it
    // cannot sync, do not count as write errors.
    if (handle >= 0 && ::fsync(handle) != 0 && errno != EINVAL && errno != EROFS)
        return false;
#else
    Q_UNUSED(file);
#endif
    return true;
}

}  // namespace

data::Status writeWorksheetFile(const QString& path, const Worksheet& sheet, WorksheetPages pages) {
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo target(path);
    // Checked before QSaveFile is involved, so a link, folder or device at path is never opened or
    // replaced.
    if (target.isSymLink() || (target.exists() && !target.isFile())) {
        return data::Status::failure(
            QStringLiteral("„%1“ ist keine gewöhnliche Datei; das Arbeitsblatt wird nicht "
                           "hineingeschrieben.")
                .arg(shown));
    }
    auto failed = [&](const QString& reason) {
        return data::Status::failure(
            QStringLiteral("„%1“ konnte nicht geschrieben werden. %2").arg(shown, reason));
    };
    // QSaveFile writes into a temporary file beside path and moves it over path only on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(writeProblem(file));
    if (!writeWorksheetPdf(file, sheet, pages)) {
        // The reason is taken before cancelWriting, which sets its own error on the file.
        // cancelWriting followed by commit removes the temporary file and leaves path as it was.
        const QString reason =
            file.error() != QFileDevice::NoError
                ? writeProblem(file)
                : QStringLiteral("Das Arbeitsblatt konnte nicht erstellt werden.");
        file.cancelWriting();
        file.commit();
        return failed(reason);
    }
    // The last bytes are still in the file's buffer: written now, a full disk shows here. (The
    // commit's own flush does not fail the commit.) Then the data must reach the disk before the
    // file takes the old one's place.
    if (!file.flush() || file.error() != QFileDevice::NoError || !syncedToDisk(file)) {
        const QString reason = writeProblem(file);
        file.cancelWriting();
        file.commit();
        return failed(reason);
    }
    // commit can still fail when the temporary file cannot be moved into place.
    if (!file.commit())
        return failed(writeProblem(file));
    return data::Status::success();
}
