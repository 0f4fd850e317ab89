#include "fake_seams.h"

#include <QPdfWriter>

MsgAnswer FakeMessageBoxes::ask(QWidget*, const MsgRequest& request) {
    m_asked.append(request);
    if (onAsk)
        onAsk(request);
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    if (request.buttons == MsgButtons::Ok)
        return MsgAnswer::Ok;
    return request.defaultButton == MsgAnswer::No ? MsgAnswer::No : MsgAnswer::Yes;
}

std::unique_ptr<QPagedPaintDevice> FakePrintDialogs::choosePrinter(QWidget*,
                                                                   const QString& documentName) {
    asked.append(documentName);
    if (pdfFile.isEmpty())
        return nullptr;
    auto pdf = std::make_unique<QPdfWriter>(pdfFile);
    pdf->setResolution(300);
    return pdf;
}
