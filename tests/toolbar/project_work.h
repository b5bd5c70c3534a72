#pragma once
// A clinician's work as the project commands' tests keep and compare it: a project of two views
// with pictures, placed and turned teeth, markers, colours and thickness, and file bytes.
#include "model/model_fixture.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace orvo::test {

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Two views with photos and drawings, placed and turned teeth, markers, colours and thickness:
// a clinician's morning, loaded and unchanged.
inline void fillWithWork(TOrvoViews& project, const QString& patient, int seed)
{
    project.Reset();
    project.SetPatientName(patient);
    for (TOrvoViewType type : {vtOcclusar, vtProfile}) {
        TOrvoCustomView* view = project.Views(type);
        view->SetEnabled(true);
        view->SetTransparency(200 - seed);
        view->SetFixedAngle(90);
        view->Contours(ctImage)->SetIEBitmap(patternPicture(48, 32, false, seed + type));
        view->Contours(ctInitial)->SetIEBitmap(patternPicture(48, 32, true, seed + 3));
        view->Contours(ctInitial)->SetColor(makeColor(0, 0, 255));
        view->Contours(ctInitial)->SetLineSize(12);
        view->Contours(ctLines)->SetIEBitmap(patternPicture(48, 32, true, seed + 5));
        for (int i : {0, 5}) {
            TOrvoTooth* tooth = view->Teeth(i);
            tooth->SetEnabled(true);
            tooth->SetActive(true);
            tooth->SetInitialRect(Rect{2 + i, 3, 12 + i, 20});
            Layer layer;
            layer.PosX = 100 + i + seed;
            layer.PosY = 50;
            layer.Rotate = 12.5 + i;
            tooth->SetLayer(layer);
        }
        view->ObjectStream() = {std::uint8_t(seed), 1, 2, 3, std::uint8_t(type)};
    }
    project.SetActiveViewType(vtProfile);
    project.SetIsLoaded(true);
    project.SetIsSaved(true);
    project.SetIsNewProject(false);
}

} // namespace orvo::test
