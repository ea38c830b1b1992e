#include "charts/mp_fxy_vector_pelk.h"

wxIMPLEMENT_CLASS(mpFXYVectorPelk, mpFXYPelk);

mpFXYVectorPelk::mpFXYVectorPelk(const wxString& name, int flags) : mpFXYPelk(name, flags) {}

void mpFXYVectorPelk::SetData(const std::vector<float>& xs, const std::vector<float>& ys) {
    m_store.SetData(xs, ys);
    m_readIndex = 0;
}

void mpFXYVectorPelk::SetData(const std::vector<float>& xs, const std::vector<float>& ys, const std::vector<float>& zs,
                     double target) {
    m_store.SetData(xs, ys, zs, target);
    m_readIndex = 0;
}

void mpFXYVectorPelk::SetData(const std::vector<float>& xs, const std::vector<float>& ys, double target) {
    m_store.SetData(xs, ys, target);
    m_readIndex = 0;
}

bool mpFXYVectorPelk::GetNextXY(double& x, double& y) {
    if (m_readIndex >= m_store.Count()) return false;
    x = m_store.Xs()[m_readIndex];
    y = m_store.Ys()[m_readIndex];
    ++m_readIndex;
    return true;
}

bool mpFXYVectorPelk::GetXYZ(std::size_t index, double& x, double& y, double& z) { return m_store.GetXYZ(index, x, y, z); }

bool mpFXYVectorPelk::FindNearestX(double xValue, double& x, double& y, double& z) {
    const std::size_t n = m_store.Count();
    if (n < 1) return false;
    m_readIndex = n; // as after reading every point
    return m_store.GetXYZ(m_store.NearestIndex(xValue), x, y, z);
}
