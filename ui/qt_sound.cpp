/*
 * Plays one sound at a time: each play stops the previous sound, and the QSoundEffect is only
 * created on the first play of a file that exists.
 */
#include "ui/qt_sound.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

QtSoundPlayer::QtSoundPlayer() = default;
QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::play(const QString& path) {
    stop();
    if (!QFileInfo(path).isFile())
        return;
    if (!m_effect)
        m_effect = std::make_unique<QSoundEffect>();
    m_effect->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    m_effect->play();
}

void QtSoundPlayer::stop() {
    if (m_effect)
        m_effect->stop();
}
