#pragma once
// Writes the picture archive: an ordinary ZIP with every entry deflated and no folders.
#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace artgen {

// Entries are (file name, bytes), written in this order with a fixed time stamp, so that the
// archive is the same on every build. Throws std::runtime_error with libzip's message.
void writeZip(const QString& path, const std::vector<std::pair<QString, QByteArray>>& entries);

} // namespace artgen
