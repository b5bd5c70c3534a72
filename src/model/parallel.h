#pragma once
// The model's parallel work (encoding and decoding the pictures of a project file) runs on the
// program's one pool of worker threads.
#include "image/parallel.h"
