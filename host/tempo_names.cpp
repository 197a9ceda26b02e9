// The tempo names, one table for the menus of playing and of practising.
#include "host/tempo_names.h"

#include <QCoreApplication>
#include <array>

#include "host/score/score_cues.h"

namespace host {

namespace {
constexpr std::array<const char*, score::kTempos.size()> kTempoNames{
    QT_TRANSLATE_NOOP("PiecePlaying", "慢速"),
    QT_TRANSLATE_NOOP("PiecePlaying", "中速"),
    QT_TRANSLATE_NOOP("PiecePlaying", "快速"),
};
}  // namespace

QString tempo_name(std::size_t index) {
    if (index >= kTempoNames.size()) return {};
    return QCoreApplication::translate("PiecePlaying", kTempoNames[index]);
}

}  // namespace host
