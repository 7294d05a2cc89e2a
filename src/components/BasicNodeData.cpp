/*
 * Builds a node payload, cutting the caption to kMaxNameLength characters.
 */
#include "components/BasicNodeData.h"

TBasicNodeData::TBasicNodeData(const QString& name, int value1, int value2)
    : Name(name.left(kMaxNameLength)), Value1(value1), Value2(value2) {}
