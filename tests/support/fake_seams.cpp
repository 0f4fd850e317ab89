/*
 * Answers the fakes' dialogs from what the test set. Message boxes take their answer from the
 * queue or from the request's buttons, and print dialogs are answered from the PDF file name.
 */
#include "fake_seams.h"

#include <QPdfWriter>

MsgAnswer FakeMessageBoxes::ask(QWidget*, const MsgRequest& request) {
    m_asked.append(request);
    if (onAsk)
        onAsk(request);
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    // With an empty queue, an Ok-only box answers Ok; any other box answers No when No is its
    // default, and Yes otherwise.
    if (request.buttons == MsgButtons::Ok)
        return MsgAnswer::Ok;
    return request.defaultButton == MsgAnswer::No ? MsgAnswer::No : MsgAnswer::Yes;
}

PrintTarget FakePrintDialogs::choosePrinter(QWidget*, const QString& documentName,
                                            const QStringList& contents) {
    asked.append(documentName);
    offered.append(contents);
    PrintTarget target;
    if (pdfFile.isEmpty())
        return target;
    target.content = content;
    if (viaPrinter) {
        auto pdf = std::make_unique<QPdfWriter>(pdfFile);
        pdf->setResolution(300);
        target.printer = std::move(pdf);
    } else {
        target.pdfFile = pdfFile;
    }
    return target;
}
