// Handing files to the desktop: opening a document with its application and showing a file in
// the file manager. Paths are passed as arguments, never through a command shell.
#pragma once

#include <QString>

namespace kelvano::shell {

// Opens the file manager at the file's folder with the file selected where the file manager
// can do that; false (and nothing started) when the file does not exist.
bool ShowInFileManager(const QString& path);

// Opens `fileName` with the desktop's default application; with `parameters` (split as a
// command line, without a shell) the file is started as a program instead, in `folder` when
// given. True when started.
bool RunProgram(const QString& fileName, const QString& parameters = {},
                const QString& folder = {});

}  // namespace kelvano::shell
