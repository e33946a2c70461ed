#pragma once

// Every proxy-graphics primitive record.
#include "draftel/dxf/ProxyGraphics/ProxyAttributePrimitives.h"
#include "draftel/dxf/ProxyGraphics/ProxyGeometryPrimitives.h"
#include "draftel/dxf/ProxyGraphics/ProxyGraphicsEnums.h"
#include "draftel/dxf/ProxyGraphics/ProxyLwPolyline.h"
#include "draftel/dxf/ProxyGraphics/ProxyMeshPrimitives.h"
#include "draftel/dxf/ProxyGraphics/ProxyTextPrimitives.h"
