#pragma once

#include <memory>

#include "ui/message_boxes.h"
#include "ui/screen.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class LabelButton;
class DataGridWidget;
class DictionaryEditor;

// The dictionary editor ("Creator-Mode"): look through the German or English dictionary, add
// and delete words. Typing in the word box searches the list by prefix; the grid's selected row
// is the word the editor acts on. Every change is in the file before its message shows.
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
    void cmd_anleitung_click();
    void lbl_ende_click();
    void meldung(const QString& text, const QString& title, MsgIcon icon = MsgIcon::None);

    std::unique_ptr<DictionaryEditor> m_editor;
    QRadioButton* m_Option1 = nullptr;
    QRadioButton* m_Option2 = nullptr;
    QLabel* m_Label1 = nullptr;
    QLineEdit* m_txt_neueswort = nullptr;
    LabelButton* m_cmd_eintrag = nullptr;
    LabelButton* m_lbl_loeschen = nullptr;
    DataGridWidget* m_DataGrid1 = nullptr;
    LabelButton* m_cmd_anleitung = nullptr;
    LabelButton* m_lbl_ende = nullptr;
};
