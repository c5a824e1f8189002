/*
 * Derives the zoom factor from the matrix.
 */
#include "viewers/dxf/dxf_transform.h"

#include <algorithm>
#include <cmath>

double KDxfTransform::scale() const
{
    // Lengths ignore rotation, mirroring and panning.
    return std::max(std::hypot(m_value.m11(), m_value.m12()),
                    std::hypot(m_value.m21(), m_value.m22()));
}
