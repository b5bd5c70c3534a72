#pragma once
// A contact sheet of pictures: each in a cell on a checkered ground (so transparency shows),
// small ones enlarged twice, large ones shrunk to fit, with its name and size below.
#include "catalogue.h"

#include <QImage>

#include <vector>

namespace artgen {

QImage contactSheet(const std::vector<NamedPicture>& pictures, int columns);

} // namespace artgen
