#include "fake_seams.h"

MsgAnswer FakeMessageBoxes::ask(QWidget*, const MsgRequest& request) {
    m_asked.append(request);
    if (onAsk) onAsk(request);
    if (!m_answers.isEmpty()) return m_answers.takeFirst();
    if (request.buttons == MsgButtons::Ok) return MsgAnswer::Ok;
    return request.defaultButton == MsgAnswer::No ? MsgAnswer::No : MsgAnswer::Yes;
}
