// File-type filters written as "Description|*.ext;*.ext2|..." (the form the message texts and
// language files use), turned into the name filters of Qt's file dialogs.
#pragma once

#include <QStringList>
#include <string>

namespace kelvano::shell {

// One name filter per description/pattern pair: "Pliki tekstowe (*.txt)|*.txt" gives
// "Pliki tekstowe (*.txt)"; a description without patterns in brackets gets them appended;
// "*.*" means every file. An empty trailing part is ignored.
QStringList NameFilters(const std::string& filter);

}  // namespace kelvano::shell
