#pragma once
// Every picture the program carries, by name.
#include <QImage>
#include <QString>

#include <vector>

namespace artgen {

struct NamedPicture {
    QString name;  // without ".png"
    QImage image;  // Format_RGB888 for the pictures without alpha, otherwise with alpha
};

// The entries of the picture archive "imagini", in archive order.
std::vector<NamedPicture> archivePictures();

// The pictures carried beside the archive: "Load0" .. "Load8", "splash", "information".
std::vector<NamedPicture> loosePictures();

} // namespace artgen
