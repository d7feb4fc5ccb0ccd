// Child processes for tests that change what a process may do: mounts that it alone sees,
// system calls that fail for it alone. The test process itself stays as it was.
#pragma once

#include <QString>
#include <functional>

// Runs `run` in a child process; returns the text it gives back.
QString inChild(const std::function<QString()>& run);

// Runs `run` in a child with a mount namespace of its own, where what it mounts is seen by
// it alone; returns kNoOwnMounts when this system allows none.
QString inOwnMounts(const std::function<QString()>& run);
inline const QString kNoOwnMounts = QStringLiteral("<no mounts of its own here>");

// From now on, in the calling process, every change of a file's mode fails with `error`, as
// it does on a volume that keeps none. False when this system allows no such filter.
bool failModeChanges(int error);
