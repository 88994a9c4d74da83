// Writes the demo set's X meshes into a folder (Resource/Model of the working folder).
#pragma once
#include <string>

bool WriteModels(const std::string& dir);
