#include "results/frm_highscore.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>

#include "data/data_files.h"
#include "data/data_folder.h"
#include "data/schema.h"
#include "results/highscore_entry.h"
#include "results/highscore_model.h"
#include "state/clock.h"
#include "state/mdl_variable.h"
#include "ui/dark_style.h"
#include "ui/data_grid_widget.h"
#include "ui/fonts.h"
#include "ui/label_button.h"
#include "ui/media_names.h"
#include "ui/message_boxes.h"
#include "ui/plain_label.h"
#include "ui/screen_host.h"
#include "ui/screen_scaler.h"

namespace schema = data::schema;

namespace {
// Geometry in twips. The rank numbers stand beside the grid's ten rows.
constexpr int kGridLeft = 2100;
constexpr int kGridTop = 2700;
constexpr int kGridWidth = 11400;
constexpr int kRowHeight = 480;  // 32 pixels
constexpr int kRankLeft = 1200;
constexpr int kRankWidth = 780;

void whiteText(QLabel* label) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
}
}  // namespace

frm_highscore::frm_highscore(ScreenContext& context)
    : Screen(context, ScreenId::frm_highscore, QStringLiteral("Pelunar - Highscoreliste")) {
    setObjectName(QStringLiteral("frm_highscore"));
    setClientSizeTwips(15345, 11490);
    setBackgroundPicture(QLatin1String(media::kBackgroundHighscore));

    Label1 =
        new PlainLabel(QStringLiteral("                 Name                         Punkte    "
                                      "                    Datum                           Zeit"),
                       this);
    Label1->setObjectName(QStringLiteral("Label1"));
    design::setFont(Label1, arialFont(12));
    design::place(Label1, tw(kGridLeft), tw(kGridTop - 420), tw(kGridWidth), tw(400));
    whiteText(Label1);

    DataGrid1 = new DataGridWidget(high, new HighscoreModel(high), this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    design::setFont(DataGrid1, arialFont(12));
    DataGrid1->horizontalHeader()->hide();
    design::setRowHeight(DataGrid1, tw(kRowHeight));
    // A list to read, not to pick from.
    DataGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    // Reached by Tab so that a screen reader can read it row by row.
    DataGrid1->setFocusPolicy(Qt::TabFocus);
    dark_style::darkGrid(DataGrid1);
    // The background's panel frames the list already.
    DataGrid1->setFrameShape(QFrame::NoFrame);
    design::place(DataGrid1, tw(kGridLeft), tw(kGridTop), tw(kGridWidth),
                  tw(kRowHeight) * kHighscorePlaces);
    placeColumnsUnderHeader();

    for (int i = 0; i < kHighscorePlaces; ++i) {
        auto* rank = new PlainLabel(QStringLiteral("%1.").arg(i + 1), this);
        rank->setObjectName(QStringLiteral("Label2_%1").arg(i));
        design::setFont(rank, impactFont(14));
        rank->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        design::place(rank, tw(kRankLeft), tw(kGridTop) + i * tw(kRowHeight), tw(kRankWidth),
                      tw(kRowHeight));
        whiteText(rank);
        Label2[i] = rank;
    }

    auto button = [this](const char* name, const QString& text, int left) {
        auto* b = new LabelButton(text, this);
        b->setObjectName(QLatin1String(name));
        design::setFont(b, impactFont(22));
        b->setAlignment(Qt::AlignCenter);
        design::place(b, tw(left), tw(9900), tw(4500), tw(750));
        return b;
    };
    txt_neu = button("txt_neu", QStringLiteral("Spiel neustarten"), 600);
    txt_anleitung = button("txt_anleitung", QStringLiteral("Zurück zur Anleitung"), 5400);
    cmd_ende = button("cmd_ende", QStringLiteral("Spiel beenden"), 10200);
    connect(txt_neu, &LabelButton::clicked, this, &frm_highscore::txt_neu_Click);
    connect(txt_anleitung, &LabelButton::clicked, this, &frm_highscore::txt_anleitung_Click);
    connect(cmd_ende, &LabelButton::clicked, this, &frm_highscore::cmd_ende_Click);
}

// Each column is centred under its word in the header label: column borders lie halfway between
// the words' centres, and the last column is as wide again on the far side of its word.
void frm_highscore::placeColumnsUnderHeader() {
    const QFontMetrics metrics(Label1->font());
    const QString header = Label1->text();
    QList<int> centres;
    for (const char* word : {"Name", "Punkte", "Datum", "Zeit"}) {
        const qsizetype at = header.indexOf(QLatin1String(word));
        const int left = metrics.horizontalAdvance(header.left(at));
        centres << left + metrics.horizontalAdvance(QLatin1String(word)) / 2;
    }
    QList<int> widths;
    int border = 0;
    for (int c = 0; c < 4; ++c) {
        const int next = c < 3 ? (centres[c] + centres[c + 1]) / 2 : 2 * centres[c] - border;
        widths << qMax(1, next - border);
        border = next;
    }
    DataGrid1->setColumnWidths(widths);
}

// The grid reads from high: it goes before the row set does.
frm_highscore::~frm_highscore() {
    delete DataGrid1;
}

namespace highscore_list {

bool open(ScreenContext& ctx, data::RowSet& high, QWidget* parent) {
    for (;;) {
        const data::Status opened = ctx.data.open(high, QLatin1String(schema::kHighscore),
                                                  QLatin1String(schema::kHighscoreQuery));
        if (opened)
            return true;
        MsgRequest request;
        request.title = QStringLiteral("Highscoreliste");
        request.icon = MsgIcon::Exclamation;
        if (!ctx.state.spiel_beendet) {
            request.text = QStringLiteral("Die Highscoreliste konnte nicht geöffnet werden.\n\n%1")
                               .arg(opened.error());
            ctx.messages.ask(parent, request);
            return false;
        }
        request.text = QStringLiteral(
                           "Die Highscoreliste konnte nicht geöffnet werden.\n\n%1\n\nDie "
                           "Ergebnisse dieses Spiels sind noch nicht eingetragen. Noch einmal "
                           "versuchen?")
                           .arg(opened.error());
        request.buttons = MsgButtons::YesNo;
        request.defaultButton = MsgAnswer::Yes;
        if (ctx.messages.ask(parent, request) != MsgAnswer::Yes) {
            ctx.state.resultsEntered();
            return false;
        }
    }
}

void enterWaitingResults(ScreenContext& ctx, data::RowSet& high, QWidget* parent,
                         const std::function<void()>& shown) {
    if (!ctx.state.spiel_beendet)
        return;
    const QString highscoreFile =
        QLatin1String(schema::kHighscore) + QLatin1String(schema::kFileSuffix);
    if (!data::canWriteIn(ctx.dataFolder, highscoreFile)) {
        // A folder this account may only read (a class folder set up read-only, a write-
        // protected file): the list is shown, and trying again would not help.
        MsgRequest request;
        // The sentence names what is in the way: the folder, or the list or its journal.
        request.text = QStringLiteral(
                           "Die Highscoreliste kann nicht gespeichert werden: %1 Die Ergebnisse "
                           "dieses Spiels wurden nicht eingetragen.")
                           .arg(data::writeProblem(ctx.dataFolder, highscoreFile));
        request.title = QStringLiteral("Highscoreliste");
        request.icon = MsgIcon::Exclamation;
        ctx.messages.ask(parent, request);
        ctx.state.resultsEntered();
        return;
    }
    // A failed entry stores nothing, so it can be tried again (another copy of the game on the
    // same folder may just be entering its own results).
    for (;;) {
        const EntryResult result = enterResults(ctx.data, high, ctx.state.spieler, ctx.clock.now());
        if (shown)
            shown();
        if (result.status)
            break;
        MsgRequest request;
        request.text = QStringLiteral(
                           "Die Ergebnisse wurden nicht eingetragen; die Highscoreliste ist "
                           "unverändert.\n\n%1\n\nNoch einmal versuchen?")
                           .arg(result.status.error());
        request.title = QStringLiteral("Highscoreliste");
        request.buttons = MsgButtons::YesNo;
        request.defaultButton = MsgAnswer::Yes;
        request.icon = MsgIcon::Exclamation;
        if (ctx.messages.ask(parent, request) != MsgAnswer::Yes)
            break;
    }
    ctx.state.resultsEntered();
}

}  // namespace highscore_list

void frm_highscore::load() {
    const bool opened = highscore_list::open(ctx, high, this);
    DataGrid1->refresh();
    ctx.host.close(ScreenId::frm_sieger);
    if (!opened) {
        ctx.host.show(ScreenId::frm_anleitung);
        ctx.host.close(ScreenId::frm_highscore);
    }
}

// The results are entered once the list is on screen, so that a box about them stands in
// front of it.
void frm_highscore::appeared() {
    highscore_list::enterWaitingResults(ctx, high, this, [this] { DataGrid1->refresh(); });
    DataGrid1->scrollToTop();
}

void frm_highscore::leave() {
    high.close();
}

void frm_highscore::txt_neu_Click() {
    ctx.state.restartGame();
    ctx.host.show(ScreenId::frm_einstellungen);
    ctx.host.close(ScreenId::frm_highscore);
}

void frm_highscore::txt_anleitung_Click() {
    ctx.host.show(ScreenId::frm_anleitung);
    ctx.host.close(ScreenId::frm_highscore);
}

void frm_highscore::cmd_ende_Click() {
    ctx.host.quit();
}
