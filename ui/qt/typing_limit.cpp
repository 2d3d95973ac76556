#include "ui/qt/typing_limit.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace ui {
namespace {

// Accepts a text up to the limit, or up to the length of the last text the
// page put there, so that the box's own checks can put an earlier text back.
class TypingLimit : public QValidator {
public:
    TypingLimit(int limit, QObject *parent) : QValidator(parent), m_limit(limit), m_ceiling(limit) {}

    State validate(QString &input, int &) const override { return input.size() <= m_ceiling ? Acceptable : Invalid; }

    void Allow(qsizetype length) { m_ceiling = std::max<qsizetype>(m_limit, length); }

private:
    qsizetype m_limit;
    qsizetype m_ceiling;
};

} // namespace

void LimitTyping(QLineEdit *edit, int limit) {
    if (edit != nullptr) edit->setValidator(new TypingLimit(limit, edit));
}

void SetTextWhole(QLineEdit *edit, const QString &text) {
    if (edit == nullptr) return;
    auto *validator = edit->findChild<QValidator *>(QString(), Qt::FindDirectChildrenOnly);
    if (auto *limit = dynamic_cast<TypingLimit *>(validator)) limit->Allow(text.size());
    edit->setText(text);
}

} // namespace ui
