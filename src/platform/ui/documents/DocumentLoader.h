// Puts documents into a text view, a large one in two steps; the only part of the reader that
// knows widgets. RtfReader.h includes it, so that its callers find it there.
#pragma once

#include <QByteArray>
#include <QObject>
#include <memory>

class QTextEdit;

namespace ui {

// Shows documents in a text view (its parent), from their start. A large document is shown in
// two steps, so that the window answers throughout: its first part at once, then the whole
// document, read in short slices between the window's events and given to the view in one
// piece, the view keeping its place.
class DocumentLoader : public QObject {
    Q_OBJECT
public:
    explicit DocumentLoader(QTextEdit* view);
    ~DocumentLoader() override;

    // As RtfReader::readDocument: false, leaving the view empty, for a binary file.
    bool show(const QByteArray& bytes);
    bool isLoading() const { return background_ != nullptr; }
    // Reads the rest of the document now (a caller that needs all of it, as printing does).
    void finish();

    // Documents up to this size are read at once; larger ones show this much first.
    static constexpr qsizetype kReadAtOnce = 256 * 1024;
    static constexpr qsizetype kFirstPart = 64 * 1024;

private:
    struct Background;
    void readSlice(int generation);
    void handOver();

    QTextEdit* view_;
    std::unique_ptr<Background> background_;
    int generation_ = 0;
};

} // namespace ui
