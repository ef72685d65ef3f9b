#pragma once

#include "ErroriArchivio.h"

#include <span>

// The rules of the archive a user can break and the labels of the columns they name.
std::span<const TVincoloArchivio> VincoliArchivio();
