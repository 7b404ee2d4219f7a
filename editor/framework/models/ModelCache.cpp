#include "editor/framework/models/Model.h"
#include "editor/framework/ErrorReports.h"

namespace {

bool contains(const std::string& path, const char* part) {
    return path.find(part) != std::string::npos;
}

}  // namespace

qel::Model* loadModel(ModelCache& cache, const std::string& path) {
    qel::Model* model = nullptr;
    // The kind is any of these parts anywhere in the path, letter case as written.
    if (contains(path, ".tmf") || contains(path, ".tma") || contains(path, ".txt"))
        model = new qel::TarvelModel;
    else if (contains(path, ".asc"))
        model = new qel::ASCModel;
    if (model && model->load(path)) {
        cache.push_back({path, model});
        return model;
    }
    ErrorReports::report("Error loading model " + path);
    // Nobody would own a model that failed to load, so it goes at once.
    delete model;
    return nullptr;
}

qel::Model* findModel(ModelCache& cache, const std::string& name) {
    for (auto it = cache.rbegin(); it != cache.rend(); ++it)
        if (it->name == name)
            return it->model;
    return loadModel(cache, name);
}

void saveModelAs(const qel::Model& model, const std::string& path) {
    if (!contains(path, ".tmf"))
        return;
    if (qel::TarvelModel::writeBinary(model, path))
        ErrorReports::report("File saved as " + path);
    else
        ErrorReports::report("Error saving file " + path);
}
