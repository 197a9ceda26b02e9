// The names the menus give the tempos of score::kTempos, translated.
#pragma once

#include <QString>
#include <cstddef>

namespace host {

// The name of score::kTempos[index], slow to fast, in the language of the program's texts.
QString tempo_name(std::size_t index);

}  // namespace host
