#pragma once

#include <QLabel>

// A label that shows its text as it stands, never as rich text: a name typed as "<h1>Riesig</h1>"
// or "<img src=1.jpg>" shows exactly those characters. The screens build all their labels from
// it, so a player's name, a word or a key name can go into any of them.
class PlainLabel : public QLabel {
  public:
    explicit PlainLabel(QWidget* parent = nullptr) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
    }
    explicit PlainLabel(const QString& text, QWidget* parent = nullptr) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
        setText(text);
    }
};
