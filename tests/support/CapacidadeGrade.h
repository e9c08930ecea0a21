#pragma once
// Gives the grids a small capacity for one test and restores the usual one afterwards.

#include "core/grid/Grade.h"

namespace zq::test {

class CapacidadeGrade
{
public:
    explicit CapacidadeGrade(qint64 celulas) : m_anterior(Grade::capacidade())
    {
        Grade::defineCapacidade(celulas);
    }
    ~CapacidadeGrade() { Grade::defineCapacidade(m_anterior); }
    CapacidadeGrade(const CapacidadeGrade &) = delete;
    CapacidadeGrade &operator=(const CapacidadeGrade &) = delete;

private:
    qint64 m_anterior;
};

}   // namespace zq::test
