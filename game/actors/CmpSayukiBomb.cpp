/*
 * Only defaults here; CGCmpScreenBomb runs it, with pulse type 1 and cut-in Y 304.
 */
#include "game/actors/CmpSayukiBomb.h"

CGCmpSayukiBomb::CGCmpSayukiBomb() = default;

CGCmpSayukiBomb::~CGCmpSayukiBomb() = default;
