#pragma once

#include <memory>
#include <vector>

#include "ui/message_boxes.h"
#include "ui/screen.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class LabelButton;
class DataGridWidget;
class DictionaryEditor;

// The dictionary editor ("Creator-Mode"): look through the German or English dictionary, add
// and delete words. Typing in the word box searches the list by prefix; the grid's selected row
// is the word the editor acts on. Every change is in the file before its message shows.
//
// Beyond that the teacher imports a class word list from a file and exports the dictionary,
// and edits the school blocklist of the language in a panel shown in place of the grid
// ("Sperrliste bearbeiten"): block a word or stem, lift one, clean the dictionary. A word on
// the blocklist is added only after the teacher confirms it, and then stays lifted.
class frm_db : public Screen {
    Q_OBJECT
  public:
    explicit frm_db(ScreenContext& context);
    ~frm_db() override;
    void load() override;
    void leave() override;

    // The language being edited: "deutsch" or "english".
    QString db_sprache() const;

  private:
    void sprache_oeffnen(const QString& sprache);
    void txt_neueswort_change(const QString& text);
    void cmd_eintrag_click();
    void lbl_loeschen_click();
    void cmd_importieren_click();
    void cmd_exportieren_click();
    void cmd_sperrliste_click();
    void cmd_sperren_click();
    void cmd_freigeben_click();
    void cmd_bereinigen_click();
    void txt_sperrwort_change(const QString& text);
    void lst_sperrliste_click();
    void cmd_anleitung_click();
    void lbl_ende_click();
    void meldung(const QString& text, const QString& title, MsgIcon icon = MsgIcon::None);

    // Shows the blocklist panel in place of the grid, or the grid again.
    void showBlocklist(bool shown);
    // Fills the panel from the editor's blocklist of the open language.
    void fillBlocklist();

    std::unique_ptr<DictionaryEditor> m_editor;
    QRadioButton* m_Option1 = nullptr;
    QRadioButton* m_Option2 = nullptr;
    QLabel* m_Label1 = nullptr;
    QLineEdit* m_txt_neueswort = nullptr;
    LabelButton* m_cmd_eintrag = nullptr;
    LabelButton* m_lbl_loeschen = nullptr;
    LabelButton* m_cmd_importieren = nullptr;
    LabelButton* m_cmd_exportieren = nullptr;
    LabelButton* m_cmd_sperrliste = nullptr;
    DataGridWidget* m_DataGrid1 = nullptr;
    LabelButton* m_cmd_anleitung = nullptr;
    LabelButton* m_lbl_ende = nullptr;

    // The blocklist panel.
    QLabel* m_lbl_sperrliste = nullptr;
    QListWidget* m_lst_sperrliste = nullptr;
    QLineEdit* m_txt_sperrwort = nullptr;
    LabelButton* m_cmd_sperren = nullptr;
    LabelButton* m_cmd_freigeben = nullptr;
    LabelButton* m_cmd_bereinigen = nullptr;
    QLabel* m_lbl_sperrhinweis = nullptr;
    std::vector<QWidget*> m_panel;
};
