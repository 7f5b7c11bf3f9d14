/*
 * Draws the registered meshes, particles, lines and 2D triangles for each camera through OpenGL.
 * renderFrame() sorts the cameras and runs pass() for them, lays the screen list over the shared
 * frame and resolves it for present() or readFrame(); renderCamera() runs a single pass on demand.
 * Within a pass, meshes are culled, sorted and grouped into instanced batches, and the unlit
 * geometry is gathered into one vertex list and drawn after them. The scratch lists in Impl are
 * shared by the passes, so each user must leave or make them empty for the next. start() has to
 * succeed before anything is drawn.
 */
#include "platform/render/Renderer.h"

#include "platform/app/Screen.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/Draw2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Shaders.h"
#include "platform/scene/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <tuple>
#include <vector>

namespace platform {

namespace {

// Returns 0 on failure with the driver's log in `error`, and has already deleted the shader by
// then, so the caller has nothing to free.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = gl::CreateShader(kind);
    gl::ShaderSource(shader, 1, &source, nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        gl::DeleteShader(shader);
        return 0;
    }
    return shader;
}

// Returns a linked program, or 0 with `error` set. Each failure path deletes what was made before
// it, so a failed call leaves no GL objects behind.
GLuint Link(const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        gl::DeleteShader(vs);
        return 0;
    }
    GLuint program = gl::CreateProgram();
    gl::AttachShader(program, vs);
    gl::AttachShader(program, fs);
    gl::LinkProgram(program);
    // Deleting a shader that is still attached only marks it; GL frees it together with the
    // program. This way neither the success path nor the failure path below has to remember the
    // shaders.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        gl::DeleteProgram(program);
        return 0;
    }
    return program;
}

// The uniforms that the lit and unlit programs have in common, so setSurface() can serve both. GL
// reports -1 for a name the program does not use and ignores writes to location -1, so a program
// may lack some of them.
struct SurfaceUniforms {
    GLint color = -1, patternColor = -1, pattern = -1, uvTransform = -1;
    GLint cameraPos = -1, fog = -1, fogColor = -1, fogRange = -1;
    void resolve(GLuint p) {
        color = gl::GetUniformLocation(p, "uColor");
        patternColor = gl::GetUniformLocation(p, "uPatternColor");
        pattern = gl::GetUniformLocation(p, "uPattern");
        uvTransform = gl::GetUniformLocation(p, "uUvTransform");
        cameraPos = gl::GetUniformLocation(p, "uCameraPos");
        fog = gl::GetUniformLocation(p, "uFog");
        fogColor = gl::GetUniformLocation(p, "uFogColor");
        fogRange = gl::GetUniformLocation(p, "uFogRange");
    }
};

// The locations mean something only after resolve(), which in turn needs `id` to be a linked
// program; build() keeps that order.
struct LitProgram {
    GLuint id = 0;
    SurfaceUniforms surface;
    GLint viewProj, unlit, toLight, lightColor, ambientSky, ambientGround;
    GLint shadows, shadowMap, shadowMatrix, shadowTexel, normalBias, shadowStrength, shadowFade;
    void resolve() {
        surface.resolve(id);
        viewProj = gl::GetUniformLocation(id, "uViewProj");
        unlit = gl::GetUniformLocation(id, "uUnlit");
        toLight = gl::GetUniformLocation(id, "uToLight");
        lightColor = gl::GetUniformLocation(id, "uLightColor");
        ambientSky = gl::GetUniformLocation(id, "uAmbientSky");
        ambientGround = gl::GetUniformLocation(id, "uAmbientGround");
        shadows = gl::GetUniformLocation(id, "uShadows");
        shadowMap = gl::GetUniformLocation(id, "uShadowMap");
        shadowMatrix = gl::GetUniformLocation(id, "uShadowMatrix");
        shadowTexel = gl::GetUniformLocation(id, "uShadowTexel");
        normalBias = gl::GetUniformLocation(id, "uNormalBias");
        shadowStrength = gl::GetUniformLocation(id, "uShadowStrength");
        shadowFade = gl::GetUniformLocation(id, "uShadowFade");
    }
};

struct UnlitProgram {
    GLuint id = 0;
    SurfaceUniforms surface;
    GLint viewProj, textured, texture;
    void resolve() {
        surface.resolve(id);
        viewProj = gl::GetUniformLocation(id, "uViewProj");
        textured = gl::GetUniformLocation(id, "uTextured");
        texture = gl::GetUniformLocation(id, "uTexture");
    }
};

struct DepthProgram {
    GLuint id = 0;
    GLint viewProj;
    void resolve() { viewProj = gl::GetUniformLocation(id, "uViewProj"); }
};

void SetColor(GLint location, Color c) {
    gl::Uniform4f(location, c.r, c.g, c.b, c.a);
}
// glm stores matrices column by column, as GL expects, so the matrix is passed without
// transposing.
void SetMatrix(GLint location, const Mat4& m) {
    gl::UniformMatrix4fv(location, 1, GL_FALSE, &m[0][0]);
}

// Planes of a view volume (normals point inside), from its view-projection matrix.
struct Frustum {
    std::array<Vec4, 6> planes;
    explicit Frustum(const Mat4& m) {
        // glm indexes by column first, so row i is picked out of the four columns. A point is
        // inside the clip volume when -w <= x <= w, and likewise for y and z; each half of that is
        // row 3 plus or minus another row, which gives the six planes.
        auto row = [&](int i) { return Vec4{m[0][i], m[1][i], m[2][i], m[3][i]}; };
        planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                  row(3) - row(1), row(3) + row(2), row(3) - row(2)};
        // Dividing by the normal's length turns the plane equation into a distance in world units,
        // which touches() needs to compare it with a radius.
        for (Vec4& p : planes)
            p /= glm::length(Vec3(p));
    }
    // Rejects a sphere only when it lies wholly behind one plane: with radius 1, a distance of
    // -0.5 passes and -1.5 fails. Near a corner of the volume a sphere outside may still pass,
    // which costs a draw but loses nothing visible.
    bool touches(Vec3 center, float radius) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), center) + p.w < -radius) return false;
        return true;
    }
};

// One mesh part waiting to be batched. All pointers are borrowed, so the renderer, mesh, material
// and matrix must stay in place until the pass has used them; addBatches() copies the matrix,
// while a batch goes on pointing at the mesh and material.
struct DrawItem {
    const MeshRenderer* renderer;
    const Mesh* mesh;
    const Material* material;
    const Mat4* model;
    uint32_t part;
    float depth;  // along the camera's forward axis
};

// What one instanced draw shares; its instances are `count` entries of the instance buffer from
// `first` (before they are laid out: items from `first` of the sorted list).
struct Batch {
    const Mesh* mesh;
    const Material* material;
    uint32_t part;
    bool receiveShadows;
    float depth;
    uint32_t order;  // the object at `depth`, so equal depths keep one order from frame to frame
    uint32_t first;
    uint32_t count;
};

// One instance as the vertex shaders read it (attributes 4-7 and 8-10).
struct InstanceData {
    // The layout is 25 packed floats, 100 bytes: the model matrix first, then the normal matrix
    // from byte 64. drawBatch() derives its attribute offsets from these fields, and addBatches()
    // fills them with memcpy.
    float model[16];
    float normal[9];
};
// A vertex attribute holds at most four floats, so a matrix takes one slot per column: 4 to 7 for
// the model and 8 to 10 for the normal matrix. Slots 0 to 3 belong to the mesh's own vertices.
constexpr GLuint kModelAttribute = 4;
constexpr GLuint kNormalAttribute = 8;

// Materials that look the same draw together even when they are separate copies.
auto SurfaceKey(const Material& m) {
    // std::tie holds references, so the key must not outlive the material. Whatever setSurface()
    // or the batch loop sends to the shader from a material has to be listed here; a property left
    // out would let materials that differ in it merge, and all would be drawn with the first one's
    // value.
    return std::tie(m.color.r, m.color.g, m.color.b, m.color.a, m.pattern, m.patternColor.r, m.patternColor.g,
                    m.patternColor.b, m.patternColor.a, m.textureScale.x, m.textureScale.y, m.textureOffset.x,
                    m.textureOffset.y, m.transparent, m.unlit);
}
// The pointer test first skips the long comparison in the common case of one shared material.
bool SurfaceLess(const Material* a, const Material* b) {
    return a != b && SurfaceKey(*a) < SurfaceKey(*b);
}
bool SameSurface(const Material* a, const Material* b) {
    return a == b || SurfaceKey(*a) == SurfaceKey(*b);
}

// Items that one instanced draw can take, for sorting and merging; the shadow map needs only the
// shape.
bool BatchLess(const DrawItem& a, const DrawItem& b, bool shapeOnly) {
    // std::less gives a total order even for pointers to unrelated objects, which the plain <
    // operator does not promise.
    if (a.mesh != b.mesh) return std::less<const Mesh*>()(a.mesh, b.mesh);
    if (a.part != b.part) return a.part < b.part;
    // This must come before the material is looked at: shadow casters may carry a null material.
    if (shapeOnly) return false;
    // The flags differ here, so returning b's flag puts items that do not receive shadows first.
    if (a.renderer->receiveShadows != b.renderer->receiveShadows) return b.renderer->receiveShadows;
    return SurfaceLess(a.material, b.material);
}
// Must agree with BatchLess(): two items are the same batch exactly when neither sorts before the
// other. Otherwise equal items would not end up next to each other and would not merge.
bool SameBatch(const DrawItem& a, const DrawItem& b, bool shapeOnly) {
    return a.mesh == b.mesh && a.part == b.part &&
           (shapeOnly || (a.renderer->receiveShadows == b.renderer->receiveShadows &&
                          SameSurface(a.material, b.material)));
}

// Breaks ties between equal depths by the object's handle index.
uint32_t ObjectOrder(const DrawItem& item) {
    return item.renderer->object().handle().index;
}

// A run of `count` vertices from `first` in unlitVertices, drawn with one material, texture and
// scissor. A zero `texture` draws untextured.
struct UnlitDraw {
    uint32_t first = 0;
    uint32_t count = 0;
    const Material* material = nullptr;  // null: plain white
    GLuint texture = 0;
    bool scissored = false;
    ScreenRect scissor{};
};

const Material& DefaultMaterial() {
    static const Material m;
    return m;
}

const Material& DefaultParticleMaterial() {
    static const Material m = [] {
        Material p;
        p.pattern = TexturePattern::Soft;
        p.transparent = true;
        p.unlit = true;
        return p;
    }();
    return m;
}

// The columns of the matrix are the transformed axes, so their lengths are the scales. Taking the
// largest keeps a bounding sphere large enough under uneven scaling: scales 1, 3 and 2 turn a
// radius of 0.5 into 1.5.
float MaxScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

}  // namespace

// Holds the GL objects of the running renderer and the working lists. A default-made Impl owns
// nothing, and start() and stop() assign one to get back to that state; release() must run first,
// because the assignment forgets the buffer, program and shadow names without deleting them.
struct Renderer::Impl {
    LitProgram lit;
    UnlitProgram unlit;
    DepthProgram depth;
    GLuint streamVao = 0, streamVbo = 0;
    // Bytes allocated in the stream buffer, as opposed to bytes in use; it only grows while the
    // renderer runs.
    size_t streamCapacity = 0;
    GLuint instanceVbo = 0;
    size_t instanceCapacity = 0;
    GLuint shadowFbo = 0, shadowTexture = 0;
    int shadowSize = 0;
    std::shared_ptr<RenderTarget> frame;
    // False until something has been drawn into the present `frame`; present() and readFrame()
    // refuse to use it before that.
    bool frameDrawn = false;

    // Scratch lists, kept between frames so steady drawing does not allocate.
    std::vector<DrawItem> opaque, transparent, casters;
    // The shadow pass and the main pass both fill `batches` and `instances`, so the shadow pass
    // has to finish drawing before the main pass starts to fill them.
    std::vector<Batch> batches;
    std::vector<InstanceData> instances;
    // Every vertex added here belongs to a draw in unlitDraws, and drawUnlit() empties both lists
    // together.
    std::vector<WorldVertex> unlitVertices;
    std::vector<UnlitDraw> unlitDraws;
    std::vector<Vec3> linePoints;
    std::vector<std::pair<Camera*, uint64_t>> cameraOrder;

    bool build(std::string& error);
    void release();
    bool ensureFrame(RenderStats& stats);
    bool ensureShadowMap(int size);
    void uploadMesh(const Mesh& mesh);
    void upload(const std::vector<WorldVertex>& vertices);
    void addBatches(std::vector<DrawItem>& items, bool byDepth, bool shapeOnly);
    void uploadInstances();
    void drawBatch(const Batch& batch, RenderStats& stats);
    void setSurface(const SurfaceUniforms& u, const Material& m, Vec3 cameraPos, bool fogOn);

    void pass(Camera& camera, GLuint fbo, int width, int height, const RenderPassOptions& options,
              RenderStats& stats);
    void shadowPass(Camera& camera, const DirectionalLight& light, Mat4& shadowMatrix, float& texelWorld,
                    RenderStats& stats);
    void gatherMeshes(const Camera& camera, const Frustum& frustum, const Mat4& view, RenderStats& stats);
    void buildParticles(const Camera& camera, const Frustum& frustum, RenderStats& stats);
    void buildLines(const Camera& camera);
    void addList(const Draw2D::List& list, uint32_t layers, bool screen);
    void drawUnlit(const Mat4& viewProj, Vec3 cameraPos, bool fogOn, float scissorScaleX, float scissorScaleY,
                   RenderStats& stats);
};

Renderer& Renderer::instance() {
    static Renderer renderer;
    return renderer;
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
Renderer::~Renderer() = default;

// The flag alone is not enough: the GL functions can be unloaded while the flag still stands, and
// start() uses that difference to notice a lost context.
bool Renderer::running() const {
    return running_ && gl::loaded();
}

// Calling it while running returns true and ignores the loader. On failure GL is unloaded again
// and `error` says why, so a later call can start afresh.
bool Renderer::start(gl::ProcLoader loader, std::string& error) {
    if (running()) return true;
    // A context closed under a running renderer took its objects along: start over in the new one.
    if (running_) stop();
    if (!gl::load(loader, error)) return false;
    const char* version = reinterpret_cast<const char*>(gl::GetString(GL_VERSION));
    const char* device = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    driver_ = std::string(version ? version : "?") + ", " + (device ? device : "?");
    *impl_ = Impl{};
    if (!impl_->build(error)) {
        // build() stops at its first failure, leaving some names set and others zero; release()
        // skips the zeros and deletes the rest.
        impl_->release();
        gl::unload();
        return false;
    }
    running_ = true;
    return true;
}

// GL is unloaded last, because release() needs the functions to delete anything. If GL is already
// gone, release() returns at once and the names are merely forgotten.
void Renderer::stop() {
    if (!running_) return;
    impl_->release();
    *impl_ = Impl{};
    running_ = false;
    gl::unload();
}

bool Renderer::Impl::build(std::string& error) {
    lit.id = Link(shaders::kLitVertex, shaders::kLitFragment, error);
    if (!lit.id) return false;
    lit.resolve();
    unlit.id = Link(shaders::kUnlitVertex, shaders::kUnlitFragment, error);
    if (!unlit.id) return false;
    unlit.resolve();
    depth.id = Link(shaders::kDepthVertex, shaders::kDepthFragment, error);
    if (!depth.id) return false;
    depth.resolve();

    // The instance buffer has no vertex array of its own: each mesh's vertex array is pointed into
    // it by drawBatch().
    gl::GenBuffers(1, &instanceVbo);
    gl::GenVertexArrays(1, &streamVao);
    gl::GenBuffers(1, &streamVbo);
    // The vertex array remembers the buffer bound at each VertexAttribPointer call, so the stream
    // buffer must be bound first. Later uploads refill the same buffer name, and this setup stays
    // good.
    gl::BindVertexArray(streamVao);
    gl::BindBuffer(GL_ARRAY_BUFFER, streamVbo);
    const auto stride = static_cast<GLsizei>(sizeof(WorldVertex));
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(WorldVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(WorldVertex, uv)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(WorldVertex, color)));
    gl::BindVertexArray(0);

    // GL collects errors silently, so one query at the end covers the object setup above.
    if (GLenum e = gl::GetError(); e != GL_NO_ERROR) {
        error = "GL error " + std::to_string(e) + " while setting up the renderer";
        return false;
    }
    return true;
}

void Renderer::Impl::release() {
    if (!gl::loaded()) return;
    for (GLuint p : {lit.id, unlit.id, depth.id})
        if (p) gl::DeleteProgram(p);
    if (streamVao) gl::DeleteVertexArrays(1, &streamVao);
    if (streamVbo) gl::DeleteBuffers(1, &streamVbo);
    if (instanceVbo) gl::DeleteBuffers(1, &instanceVbo);
    if (shadowFbo) gl::DeleteFramebuffers(1, &shadowFbo);
    if (shadowTexture) gl::DeleteTextures(1, &shadowTexture);
    frame.reset();
}

// Makes sure a frame of the present screen size exists. It is remade when the size changes, when
// its context is gone, or when fewer samples are asked than it has: a 4-sample frame is replaced
// when the setting drops to 1.
bool Renderer::Impl::ensureFrame(RenderStats& /*stats*/) {
    const int w = Screen::width(), h = Screen::height();
    const int samples = std::max(1, RenderSettings::instance().msaaSamples);
    // A driver with fewer samples than asked gives what it can; that is not a reason to remake it.
    const bool samplesOk = frame && (frame->samples() == samples || frame->samples() < samples);
    if (frame && frame->valid() && frame->width() == w && frame->height() == h && samplesOk) return true;
    std::string error;
    frame = RenderTarget::create(w, h, error, samples);
    if (!frame) {
        Log::error("renderer: " + error);
        return false;
    }
    // The new texture holds no picture yet, so it must not be presented until a pass has drawn
    // into it.
    frameDrawn = false;
    return true;
}

// Keeps the map while the size stays the same; a new size replaces both the texture and its
// framebuffer.
bool Renderer::Impl::ensureShadowMap(int size) {
    if (shadowFbo && shadowSize == size) return true;
    if (shadowFbo) gl::DeleteFramebuffers(1, &shadowFbo);
    if (shadowTexture) gl::DeleteTextures(1, &shadowTexture);
    shadowSize = size;
    gl::GenTextures(1, &shadowTexture);
    gl::BindTexture(GL_TEXTURE_2D, shadowTexture);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                   nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup returns the result of testing a reference depth against the
    // stored one, 1 when it is less or equal. Together with linear filtering that blends
    // neighbouring results and softens the shadow edge.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl::GenFramebuffers(1, &shadowFbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading colour are turned off; some GL
    // versions would otherwise report the framebuffer as incomplete.
    gl::DrawBuffers(1, &none);
    gl::ReadBuffer(GL_NONE);
    const bool ok = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) Log::error("renderer: the GL driver refused the shadow map; shadows are off");
    return ok;
}

// Uploads a mesh on first use and again when its version changes, so whoever edits the vertices or
// indices must see that the version moves. The GL names are kept in the mesh itself, and an
// unchanged mesh costs only the two tests.
void Renderer::Impl::uploadMesh(const Mesh& mesh) {
    Mesh::Gpu& g = mesh.gpu();
    // Names from an earlier context are dropped without being deleted, since in the present
    // context they may belong to something else.
    if (g.generation != gl::contextGeneration()) g = Mesh::Gpu{};
    if (g.vao && g.version == mesh.version()) return;
    if (!g.vao) {
        gl::GenVertexArrays(1, &g.vao);
        gl::GenBuffers(1, &g.vbo);
        gl::GenBuffers(1, &g.ibo);
        g.generation = gl::contextGeneration();
    }
    gl::BindVertexArray(g.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                   mesh.vertices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    gl::EnableVertexAttribArray(3);
    gl::VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    // The instance attributes; drawBatch points them into the instance buffer.
    for (GLuint a = kModelAttribute; a < kNormalAttribute + 3; ++a) {
        // A divisor of 1 advances these attributes once per instance instead of once per vertex.
        gl::EnableVertexAttribArray(a);
        gl::VertexAttribDivisor(a, 1);
    }
    // The index buffer binding is stored in the vertex array, so it must be made while this mesh's
    // array is bound, and the array unbound before another index buffer is.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                   mesh.indices.data(), GL_STATIC_DRAW);
    gl::BindVertexArray(0);
    g.version = mesh.version();
}

void Renderer::Impl::upload(const std::vector<WorldVertex>& vertices) {
    gl::BindBuffer(GL_ARRAY_BUFFER, streamVbo);
    const size_t bytes = vertices.size() * sizeof(WorldVertex);
    if (bytes > streamCapacity) {
        // At least doubling keeps reallocation rare: with 1000 bytes held, a need for 1200 grows
        // the buffer to 2000.
        streamCapacity = std::max(bytes, streamCapacity * 2);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamCapacity), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphaning: the driver may still be reading the previous contents.
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamCapacity), nullptr, GL_STREAM_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
}

// Groups `items` into batches appended to `batches`, their instances to `instances`. Opaque lists
// (`byDepth`) draw front to back by each batch's farthest member, so no member is drawn earlier
// than alone: one lying on a coplanar surface drawn alone (a pad on a floor mark) still wins the
// depth tie. Transparent lists keep their back-to-front order and merge only neighbours. With instancing
// off every item is a batch of its own, in the list's order.
void Renderer::Impl::addBatches(std::vector<DrawItem>& items, bool byDepth, bool shapeOnly) {
    const bool merge = RenderSettings::instance().instancing;
    // The first sort brings items of one batch side by side, nearest first inside the batch.
    // Without merging, the order the caller made is left alone.
    if (merge && byDepth)
        std::sort(items.begin(), items.end(), [shapeOnly](const DrawItem& a, const DrawItem& b) {
            if (BatchLess(a, b, shapeOnly)) return true;
            if (BatchLess(b, a, shapeOnly)) return false;
            if (a.depth != b.depth) return a.depth < b.depth;
            return ObjectOrder(a) < ObjectOrder(b);
        });
    // Batches before `start` come from an earlier call on the same lists and must not be touched:
    // their `first` already counts instances, not items.
    const size_t start = batches.size();
    for (uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (merge && batches.size() > start && SameBatch(items[batches.back().first], item, shapeOnly)) {
            ++batches.back().count;
            // Members arrive nearest first in an opaque list, so overwriting the depth each time
            // leaves the farthest one. Crates at 3 and 9 become one batch at depth 9, drawn after
            // a single sphere at 5.
            batches.back().depth = item.depth;
            batches.back().order = ObjectOrder(item);
            continue;
        }
        batches.push_back({item.mesh, item.material, item.part, item.renderer->receiveShadows, item.depth,
                           ObjectOrder(item), i, 1});
    }
    if (merge && byDepth)
        std::sort(batches.begin() + static_cast<std::ptrdiff_t>(start), batches.end(),
                  [](const Batch& a, const Batch& b) {
                      if (a.depth != b.depth) return a.depth < b.depth;
                      if (a.order != b.order) return a.order < b.order;
                      return a.part < b.part;
                  });
    // Instances are written only now, in final batch order, so each batch owns one unbroken run.
    // `first` is read as an item index in the inner loop and then replaced by the instance index.
    for (size_t b = start; b < batches.size(); ++b) {
        Batch& batch = batches[b];
        const auto first = static_cast<uint32_t>(instances.size());
        for (uint32_t i = batch.first; i < batch.first + batch.count; ++i) {
            const Mat4& model = *items[i].model;
            InstanceData& d = instances.emplace_back();
            std::memcpy(d.model, &model[0][0], sizeof d.model);
            // Normals need the inverse transpose to stay perpendicular under uneven scaling: a
            // scale of 2 along x multiplies a normal's x by 0.5. The shadow pass skips that cost
            // and stores the identity.
            const glm::mat3 normal =
                shapeOnly ? glm::mat3(1) : glm::transpose(glm::inverse(glm::mat3(model)));
            std::memcpy(d.normal, &normal[0][0], sizeof d.normal);
        }
        batch.first = first;
    }
}

// Call it after the last addBatches() of a pass and before the first drawBatch(), because each
// upload replaces the whole buffer.
void Renderer::Impl::uploadInstances() {
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const size_t bytes = instances.size() * sizeof(InstanceData);
    // Orphaned each time: the driver may still be reading the last pass's instances.
    if (bytes > instanceCapacity) instanceCapacity = std::max(bytes, instanceCapacity * 2);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

// Expects the right program in use and `instances` already uploaded. It leaves the mesh's vertex
// array bound, and the callers' later steps bind their own or none.
void Renderer::Impl::drawBatch(const Batch& batch, RenderStats& stats) {
    uploadMesh(*batch.mesh);
    gl::BindVertexArray(batch.mesh->gpu().vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    // The instanced call always starts at instance 0, so the batch is chosen by moving the
    // attribute pointers: first = 3 starts the model matrix at byte 300 and the normal matrix at
    // byte 364.
    const size_t base = static_cast<size_t>(batch.first) * sizeof(InstanceData);
    for (GLuint c = 0; c < 4; ++c)
        gl::VertexAttribPointer(
            kModelAttribute + c, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(base + offsetof(InstanceData, model) + c * 4 * sizeof(float)));
    for (GLuint c = 0; c < 3; ++c)
        gl::VertexAttribPointer(
            kNormalAttribute + c, 3, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(base + offsetof(InstanceData, normal) + c * 3 * sizeof(float)));
    const SubMesh& sm = batch.mesh->subMeshes[batch.part];
    // The index offset is given in bytes: a part starting at index 36 begins at byte 144.
    gl::DrawElementsInstanced(
        GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<uintptr_t>(sm.firstIndex) * sizeof(uint32_t)),
        static_cast<GLsizei>(batch.count));
    ++stats.drawCalls;
}

// Writes to whichever program is in use, so `u` must belong to that one.
void Renderer::Impl::setSurface(const SurfaceUniforms& u, const Material& m, Vec3 cameraPos, bool fogOn) {
    SetColor(u.color, m.color);
    SetColor(u.patternColor, m.patternColor);
    gl::Uniform1i(u.pattern, static_cast<int>(m.pattern));
    gl::Uniform4f(u.uvTransform, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
    const RenderSettings& s = RenderSettings::instance();
    gl::Uniform3f(u.cameraPos, cameraPos.x, cameraPos.y, cameraPos.z);
    // Fog needs both the caller's consent and the scene setting; screen drawing passes false and
    // stays clear of fog.
    gl::Uniform1i(u.fog, fogOn && s.fog ? 1 : 0);
    gl::Uniform3f(u.fogColor, s.fogColor.r, s.fogColor.g, s.fogColor.b);
    gl::Uniform2f(u.fogRange, s.fogStart, s.fogEnd);
}

// Fills `opaque` and `transparent` with the parts this camera can see. Culling works on whole
// meshes, so meshesCulled goes up by one however many parts a mesh has; renderers with no mesh or
// an empty one are not counted.
void Renderer::Impl::gatherMeshes(const Camera& camera, const Frustum& frustum, const Mat4& view,
                                  RenderStats& stats) {
    opaque.clear();
    transparent.clear();
    const auto& meshes = RenderRegistry::instance().meshes;
    for (size_t i = 0; i < meshes.size(); ++i) {
        const MeshRenderer* r = meshes[i];
        const Mesh* mesh = r->mesh.get();
        if (!mesh || mesh->indices.empty()) continue;
        const SceneObject& o = r->object();
        if (!camera.sees(o.layer())) {
            ++stats.meshesCulled;
            continue;
        }
        const Mat4& model = o.localToWorld();
        const Vec3 center = Vec3(model * Vec4(mesh->boundsCenter(), 1));
        if (!frustum.touches(center, mesh->boundingRadius() * MaxScale(model))) {
            ++stats.meshesCulled;
            continue;
        }
        // The distance along the view axis, measured at the centre of the bounds. All parts of a
        // mesh share it, which is why the sorts need the part number as a tie-breaker.
        const float d = (view * Vec4(center, 1)).z;
        for (uint32_t part = 0; part < mesh->subMeshes.size(); ++part) {
            const Material* m = r->materialForPart(part);
            if (!m) m = &DefaultMaterial();
            DrawItem item{r, mesh, m, &model, part, d};
            (m->transparent ? transparent : opaque).push_back(item);
        }
    }
    // Nearest first, so that hidden surfaces fail the depth test early. This is the final order
    // when instancing is off; otherwise addBatches() sorts again.
    std::sort(opaque.begin(), opaque.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
    // Ties are broken by object and part, so equal depths keep one order from frame to frame
    // (stable_sort would allocate a buffer every frame).
    std::sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        // Farthest first, because blending needs whatever lies behind to be in the picture
        // already.
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.renderer != b.renderer)
            return a.renderer->object().handle().index < b.renderer->object().handle().index;
        return a.part < b.part;
    });
}

// Fits an orthographic view of the light round the shadowed part of the camera's view and draws
// the casters' depth into the shadow map. It leaves its own framebuffer, viewport and culling
// state set, so pass() calls it before setting up the main drawing.
void Renderer::Impl::shadowPass(Camera& camera, const DirectionalLight& light, Mat4& shadowMatrix,
                                float& texelWorld, RenderStats& stats) {
    const RenderSettings& s = RenderSettings::instance();
    const int size = std::clamp(s.shadowMapSize, 256, 8192);
    if (!ensureShadowMap(size)) return;

    // A sphere round the part of the view that gets shadows: its size does not change as the
    // camera turns, so with the centre snapped to whole texels the shadow edges stay put.
    const float nearZ = std::max(camera.nearClip, 1e-3f);
    // The upper bound is raised to the lower one when needed, as std::clamp requires. With near
    // 0.1 and far 1000, a shadow distance of 40 stays 40 and a distance of 0 becomes 0.2.
    const float farZ = std::clamp(s.shadowDistance, nearZ + 0.1f, std::max(camera.farClip, nearZ + 0.1f));
    const float tanHalf = std::tan(std::clamp(camera.fieldOfView, 1.0f, 179.0f) * math::kDegToRad * 0.5f);
    const float aspect = camera.aspect();
    const SceneObject& co = camera.object();
    Vec3 corners[8];
    int k = 0;
    for (float z : {nearZ, farZ})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                corners[k++] = co.position() + math::Rotate(co.rotation(), Vec3{sx * tanHalf * aspect * z,
                                                                                sy * tanHalf * z, z});
    Vec3 center{0};
    for (const Vec3& c : corners)
        center += c / 8.0f;
    float radius = 0;
    for (const Vec3& c : corners)
        radius = std::max(radius, math::Distance(c, center));
    // Rounding up to sixteenths hides tiny float differences as the camera moves: 33.21 becomes
    // 33.25. Without it the texel size would waver and the snapping below would not hold the edges
    // still.
    radius = std::ceil(radius * 16) / 16;

    const Vec3 dir = light.direction();
    // A light pointing almost straight up or down is nearly parallel to the usual up vector, which
    // would leave the view matrix without a defined sideways axis.
    const Vec3 up = std::fabs(dir.y) > 0.99f ? math::kForward : math::kUp;
    const float back = radius + 60;  // casters up to this far towards the light still throw shadows
    const Mat4 view = glm::lookAtLH(center - dir * back, center, up);
    Mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, back + radius);
    // Snapping moves the projection so that the world origin lands on a whole texel. With size
    // 2048, half is 1024: an origin.x of 0.25025 is 256.256 texels, rounds to 256, and shifts the
    // projection by -0.256 / 1024.
    const Vec4 origin = proj * view * Vec4(0, 0, 0, 1);
    const float half = static_cast<float>(size) * 0.5f;
    proj[3][0] += (std::round(origin.x * half) - origin.x * half) / half;
    proj[3][1] += (std::round(origin.y * half) - origin.y * half) / half;
    shadowMatrix = proj * view;
    // World width of one texel: a radius of 32 and a size of 2048 give 64 / 2048 = 0.03125. pass()
    // derives the normal bias from it.
    texelWorld = 2 * radius / static_cast<float>(size);

    // Casters are tested against the light's volume and not the camera's, because an object
    // outside the picture can still throw a shadow into it.
    const Frustum lightFrustum(shadowMatrix);
    casters.clear();
    const auto& meshes = RenderRegistry::instance().meshes;
    for (size_t i = 0; i < meshes.size(); ++i) {
        const MeshRenderer* r = meshes[i];
        const Mesh* mesh = r->mesh.get();
        if (!r->castShadows || !mesh || mesh->indices.empty() || !camera.sees(r->object().layer())) continue;
        const Mat4& model = r->object().localToWorld();
        const Vec3 c = Vec3(model * Vec4(mesh->boundsCenter(), 1));
        if (!lightFrustum.touches(c, mesh->boundingRadius() * MaxScale(model))) continue;
        for (uint32_t part = 0; part < mesh->subMeshes.size(); ++part) {
            const Material* m = r->materialForPart(part);
            // Transparent parts cast no shadow, while a part without a material does. The null
            // pointer may stay in the item, since shape-only batching and drawBatch() never look
            // at the material.
            if (m && m->transparent) continue;
            casters.push_back({r, mesh, m, &model, part, 0});
        }
    }

    gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    gl::Viewport(0, 0, size, size);
    // The scissor test and the depth mask both limit what Clear() reaches, so both are set before
    // the map is cleared.
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);  // thin and open shapes (planes, cups) must cast from both sides
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LESS);
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, more on steep surfaces, so that a lit
    // surface does not shadow itself through rounding.
    gl::PolygonOffset(1.5f, 2.0f);
    batches.clear();
    instances.clear();
    addBatches(casters, true, true);
    uploadInstances();
    gl::UseProgram(depth.id);
    SetMatrix(depth.viewProj, shadowMatrix);
    for (const Batch& batch : batches)
        drawBatch(batch, stats);
    // Counts mesh parts, once for each camera pass that draws shadows.
    stats.shadowCasters += static_cast<int>(casters.size());
    gl::Disable(GL_POLYGON_OFFSET_FILL);
}

// Appends two triangles per visible particle to unlitVertices, as quads facing along the camera's
// axes, then a second run of stretched quads if the system has trails. Nothing is drawn until
// drawUnlit().
void Renderer::Impl::buildParticles(const Camera& camera, const Frustum& frustum, RenderStats& stats) {
    const SceneObject& co = camera.object();
    const Vec3 right = co.right(), up = co.up(), eye = co.position();
    const auto& systems = RenderRegistry::instance().particles;
    for (size_t i = 0; i < systems.size(); ++i) {
        const ParticleSystem* ps = systems[i];
        if (ps->particles().empty() || !camera.sees(ps->object().layer())) continue;
        for (int trail = 0; trail < 2; ++trail) {
            if (trail == 1 && ps->trailLength <= 0) break;
            // Trails use their own material if there is one, then the particles' material, then
            // the default below.
            const Material* m = trail ? (ps->trailMaterial ? ps->trailMaterial.get() : ps->material.get())
                                      : ps->material.get();
            if (!m) m = &DefaultParticleMaterial();
            UnlitDraw draw;
            draw.first = static_cast<uint32_t>(unlitVertices.size());
            draw.material = m;
            for (const Particle& p : ps->particles()) {
                const Vec3 c = ps->worldPosition(p);
                const float h = ps->currentSize(p) * 0.5f;
                // A trail reaches back by speed times trailLength, so the test sphere grows by
                // that: speed 10 and length 0.2 add 2 units.
                if (!frustum.touches(c, h + (trail ? math::Length(p.velocity) * ps->trailLength : 0)))
                    continue;
                const Color color = ps->currentColor(p);
                Vec3 a0, a1, b0, b1;  // the quad's corners: a at the tail, b at the head
                if (!trail) {
                    a0 = c - right * h - up * h;
                    a1 = c + right * h - up * h;
                    b0 = c - right * h + up * h;
                    b1 = c + right * h + up * h;
                } else {
                    Vec3 v = ps->simulationSpace == SimulationSpace::World
                                 ? p.velocity
                                 : ps->object().transformDirection(p.velocity);
                    const Vec3 tail = c - v * ps->trailLength;
                    // The side vector is perpendicular to both the motion and the line to the eye,
                    // which turns the trail's flat face to the viewer.
                    Vec3 side = glm::cross(v, eye - c);
                    // A particle at rest or flying straight along the line to the eye has no such
                    // direction. It is skipped, since normalising a zero vector would give NaN
                    // corners.
                    if (glm::dot(side, side) < 1e-12f) continue;
                    side = glm::normalize(side) * h;
                    a0 = tail - side;
                    a1 = tail + side;
                    b0 = c - side;
                    b1 = c + side;
                }
                unlitVertices.insert(unlitVertices.end(), {{a0, {0, 1}, color},
                                                           {a1, {1, 1}, color},
                                                           {b1, {1, 0}, color},
                                                           {a0, {0, 1}, color},
                                                           {b1, {1, 0}, color},
                                                           {b0, {0, 0}, color}});
                // Counted in the first round only, so a particle with a trail is one particle.
                if (!trail) ++stats.particles;
            }
            draw.count = static_cast<uint32_t>(unlitVertices.size()) - draw.first;
            if (draw.count) unlitDraws.push_back(draw);
        }
    }
}

// Turns each line into a ribbon with one quad per segment. Neighbouring quads share the corner
// positions computed at their common point, so the ribbon has no gaps at bends.
void Renderer::Impl::buildLines(const Camera& camera) {
    const Vec3 eye = camera.object().position();
    const auto& lines = RenderRegistry::instance().lines;
    std::vector<Vec3>& points = linePoints;
    for (size_t i = 0; i < lines.size(); ++i) {
        const LineRenderer* line = lines[i];
        if (line->points.size() < 2 || !camera.sees(line->object().layer())) continue;
        points.clear();
        for (size_t p = 0; p < line->points.size(); ++p)
            points.push_back(line->worldPoint(p));
        // Repeating the first point makes the closing segment an ordinary one for the loop below.
        if (line->loop) points.push_back(points.front());
        float total = 0;
        for (size_t p = 1; p < points.size(); ++p)
            total += math::Distance(points[p - 1], points[p]);
        // All points coincide, and dividing by this length for the texture coordinate would fail.
        if (total <= 0) continue;
        UnlitDraw draw;
        draw.first = static_cast<uint32_t>(unlitVertices.size());
        draw.material = line->sharedMaterial().get();
        const float h = line->width * 0.5f;
        Vec3 prevL{0}, prevR{0};
        float prevU = 0, run = 0;
        for (size_t p = 0; p < points.size(); ++p) {
            // The tangent runs from the previous point to the next one, and at either end uses the
            // point itself for the missing neighbour. For (0,0,0), (1,0,0), (1,0,1) the middle
            // tangent is the diagonal (0.71, 0, 0.71), which splits the bend evenly.
            const Vec3 before = points[p > 0 ? p - 1 : p];
            const Vec3 after = points[p + 1 < points.size() ? p + 1 : p];
            Vec3 tangent = math::Normalized(after - before);
            // A flat ribbon spreads horizontally, whatever the camera does; the other kind turns
            // its width towards the eye at each point.
            Vec3 side = line->alignment == LineAlignment::Flat ? glm::cross(math::kUp, tangent)
                                                               : glm::cross(tangent, eye - points[p]);
            side = math::Normalized(side) * h;
            if (p > 0) run += math::Distance(points[p - 1], points[p]);
            // The texture runs once along the whole line by distance, not by point count: segments
            // of 1 and 3 units give 0, 0.25 and 1.
            const float u = run / total;
            const Vec3 l = points[p] - side, r = points[p] + side;
            if (p > 0) {
                const Color c = line->color;
                unlitVertices.insert(unlitVertices.end(), {{prevL, {prevU, 0}, c},
                                                           {prevR, {prevU, 1}, c},
                                                           {r, {u, 1}, c},
                                                           {prevL, {prevU, 0}, c},
                                                           {r, {u, 1}, c},
                                                           {l, {u, 0}, c}});
            }
            prevL = l;
            prevR = r;
            prevU = u;
        }
        draw.count = static_cast<uint32_t>(unlitVertices.size()) - draw.first;
        if (draw.count) unlitDraws.push_back(draw);
    }
}

// Copies the 2D batches whose layer bit is set in `layers`, in their submitted order. Layer 3, for
// example, needs bit 3 (value 8). The layer has to stay below 32 for the shift to be defined.
void Renderer::Impl::addList(const Draw2D::List& list, uint32_t layers, bool screen) {
    for (const Draw2D::Batch& b : list.batches) {
        if (!((layers >> b.layer) & 1u)) continue;
        UnlitDraw draw;
        // The batch's own `first` counts within list.vertices, so the draw gets a new start at the
        // present end of unlitVertices.
        draw.first = static_cast<uint32_t>(unlitVertices.size());
        draw.count = b.count;
        if (b.texture) {
            draw.texture = Draw2D::glTexture(b.texture);
            // Leaving before the vertices are copied keeps unlitVertices free of runs that no draw
            // owns.
            if (!draw.texture) continue;  // destroyed since it was submitted
        }
        // World-space triangles ignore a scissor, since its rectangle is in screen units.
        draw.scissored = screen && b.scissored;
        draw.scissor = b.scissor;
        unlitVertices.insert(unlitVertices.end(), list.vertices.begin() + b.first,
                             list.vertices.begin() + b.first + b.count);
        unlitDraws.push_back(draw);
    }
}

// Uploads the gathered vertices once, draws the runs in the order they were added, and empties
// both lists for the next caller. Blending, depth and culling state are the caller's; the scissor
// test is off afterwards.
void Renderer::Impl::drawUnlit(const Mat4& viewProj, Vec3 cameraPos, bool fogOn, float scissorScaleX,
                               float scissorScaleY, RenderStats& stats) {
    if (unlitDraws.empty()) return;
    upload(unlitVertices);
    gl::UseProgram(unlit.id);
    SetMatrix(unlit.viewProj, viewProj);
    gl::Uniform1i(unlit.texture, 0);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindVertexArray(streamVao);
    for (const UnlitDraw& d : unlitDraws) {
        setSurface(unlit.surface, d.material ? *d.material : DefaultMaterial(), cameraPos, fogOn);
        gl::Uniform1i(unlit.textured, d.texture ? 1 : 0);
        if (d.texture) gl::BindTexture(GL_TEXTURE_2D, d.texture);
        if (d.scissored) {
            gl::Enable(GL_SCISSOR_TEST);
            // The rectangle is scaled from screen units to target pixels, with the origin rounded
            // down and the size up. At scale 0.5, x = 5 and width 7 become 2 and 4. Negative sizes
            // are raised to 0, because GL rejects them.
            gl::Scissor(static_cast<GLint>(std::floor(d.scissor.x * scissorScaleX)),
                        static_cast<GLint>(std::floor(d.scissor.y * scissorScaleY)),
                        static_cast<GLsizei>(std::max(0.0f, std::ceil(d.scissor.width * scissorScaleX))),
                        static_cast<GLsizei>(std::max(0.0f, std::ceil(d.scissor.height * scissorScaleY))));
        } else {
            // The previous draw may have left the test on.
            gl::Disable(GL_SCISSOR_TEST);
        }
        gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(d.first), static_cast<GLsizei>(d.count));
        ++stats.drawCalls;
    }
    gl::Disable(GL_SCISSOR_TEST);
    unlitVertices.clear();
    unlitDraws.clear();
}

// Draws one camera's view into `fbo`. The order matters: shadow map, clear, opaque meshes,
// transparent meshes, unlit geometry, and then the screen layers if asked for. The caller resolves
// a multisampled target afterwards.
void Renderer::Impl::pass(Camera& camera, GLuint fbo, int width, int height, const RenderPassOptions& options,
                          RenderStats& stats) {
    ++stats.cameras;
    const RenderSettings& settings = RenderSettings::instance();
    const Mat4 view = camera.viewMatrix();
    const Mat4 viewProj = camera.projectionMatrix() * view;
    const Frustum frustum(viewProj);
    const Vec3 eye = camera.object().position();
    gatherMeshes(camera, frustum, view, stats);

    const DirectionalLight* light = DirectionalLight::current();
    // A missing light, a light without shadows, zero strength or the scene setting each turn the
    // shadow pass off.
    const bool shadows = light && light->shadows && light->shadowStrength > 0 && settings.shadows;
    Mat4 shadowMatrix{1};
    float texelWorld = 0;
    if (shadows) shadowPass(camera, *light, shadowMatrix, texelWorld, stats);

    // Bound only now because the shadow pass binds its own framebuffer and viewport.
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl::Viewport(0, 0, width, height);
    gl::Disable(GL_SCISSOR_TEST);
    gl::DepthMask(GL_TRUE);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // In any mode other than these two, both colour and depth stay as earlier drawing left them,
    // so cameras can share one picture.
    if (camera.clearMode == CameraClear::Color) {
        const Color c = camera.clearColor;
        gl::ClearColor(c.r, c.g, c.b, c.a);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearMode == CameraClear::DepthOnly) {
        gl::Clear(GL_DEPTH_BUFFER_BIT);
    }

    gl::Enable(GL_DEPTH_TEST);
    // Equal depths pass, so of two coplanar surfaces the one drawn later shows. The shadow pass
    // uses GL_LESS, which is why this is set again for each pass.
    gl::DepthFunc(GL_LEQUAL);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    // Meshes list their triangles with cross(b - a, c - a) pointing out; in this left-handed frame
    // that is clockwise on screen.
    gl::FrontFace(GL_CW);
    gl::Disable(GL_BLEND);
    // Alpha is blended apart from colour so that an opaque target stays opaque: alpha 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    gl::UseProgram(lit.id);
    SetMatrix(lit.viewProj, viewProj);
    // Without a light, the direction is just a valid unit vector, and the zero intensity makes the
    // light colour black, leaving the ambient light.
    const Vec3 toLight = light ? -light->direction() : Vec3{0, 1, 0};
    const Color lc = light ? light->color : Color{0, 0, 0, 1};
    const float li = light ? light->intensity : 0;
    gl::Uniform3f(lit.toLight, toLight.x, toLight.y, toLight.z);
    gl::Uniform3f(lit.lightColor, lc.r * li, lc.g * li, lc.b * li);
    const Color sky = settings.ambientColor;
    gl::Uniform3f(lit.ambientSky, sky.r, sky.g, sky.b);
    gl::Uniform3f(lit.ambientGround, sky.r * 0.6f, sky.g * 0.6f, sky.b * 0.6f);
    gl::Uniform1i(lit.shadowMap, 1);
    // The shadow map sits on unit 1. Unit 0 is made active again straight away, because textures
    // elsewhere are bound to whichever unit is active.
    gl::ActiveTexture(GL_TEXTURE1);
    gl::BindTexture(GL_TEXTURE_2D, shadows ? shadowTexture : 0);
    gl::ActiveTexture(GL_TEXTURE0);
    SetMatrix(lit.shadowMatrix, shadowMatrix);
    // No map has been made while shadowSize is still 0, and the test avoids dividing by it.
    gl::Uniform1f(lit.shadowTexel, shadowSize > 0 ? 1.0f / static_cast<float>(shadowSize) : 0.0f);
    gl::Uniform1f(lit.normalBias, texelWorld * 1.5f);
    gl::Uniform1f(lit.shadowStrength, light ? math::Clamp01(light->shadowStrength) : 0.0f);
    const float fadeEnd = std::max(settings.shadowDistance, 1.0f);
    // Start and end of the fade: a shadow distance of 40 gives 32 and 40.
    gl::Uniform2f(lit.shadowFade, fadeEnd * 0.8f, fadeEnd);

    batches.clear();
    instances.clear();
    addBatches(opaque, true, false);
    // Opaque and transparent batches share one list and one upload; this index marks where the
    // second kind begins.
    const size_t firstTransparent = batches.size();
    addBatches(transparent, false, false);
    uploadInstances();
    for (size_t b = 0; b < batches.size(); ++b) {
        if (b == firstTransparent) {
            gl::Enable(GL_BLEND);
            // Transparent surfaces are still tested against the opaque depth but do not write
            // their own, so they do not hide one another.
            gl::DepthMask(GL_FALSE);
        }
        const Batch& batch = batches[b];
        gl::Uniform1i(lit.shadows, shadows && batch.receiveShadows ? 1 : 0);
        setSurface(lit.surface, *batch.material, eye, true);
        gl::Uniform1i(lit.unlit, batch.material->unlit ? 1 : 0);
        drawBatch(batch, stats);
        // Counts the instances in the batch, so merging lowers drawCalls but not this number.
        stats.meshesDrawn += static_cast<int>(batch.count);
    }
    // Set again here because the loop never reaches the switch when there are no transparent
    // batches.
    gl::Enable(GL_BLEND);
    gl::DepthMask(GL_FALSE);

    // Particles, lines and world-space triangles: unlit, blended, either winding.
    gl::Disable(GL_CULL_FACE);
    // These three add to the same list, and a single drawUnlit() shows them in this order:
    // particles, lines, then world triangles.
    buildParticles(camera, frustum, stats);
    buildLines(camera);
    addList(Draw2D::lastDrawn().world, camera.cullingMask, false);
    drawUnlit(viewProj, eye, true, 1, 1, stats);

    if (options.screenLayers) {
        // Screen triangles lie over the scene whatever its depth. Blending is still on from above.
        gl::Disable(GL_DEPTH_TEST);
        addList(Draw2D::lastDrawn().screen, options.screenLayers, true);
        const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
        // The projection works in screen units even when the target has another size, so the
        // picture is stretched to fit, and the scissors are scaled alike: a 960-pixel target for a
        // 1920-wide screen gives 0.5.
        drawUnlit(glm::ortho(0.0f, sw, 0.0f, sh, -1.0f, 1.0f), Vec3{0}, false, static_cast<float>(width) / sw,
                  static_cast<float>(height) / sh, stats);
    }
    // Depth writes go back on, because a later depth clear would have no effect without them.
    gl::DepthMask(GL_TRUE);
    gl::BindVertexArray(0);
}

// Resets the statistics and takes the 2D lists before the early return, so both happen even when
// nothing can be drawn.
void Renderer::renderFrame() {
    stats_ = RenderStats{};
    Draw2D::takeFrame();
    if (!running() || !impl_->ensureFrame(stats_)) return;
    Impl& im = *impl_;

    // Cameras in ascending depth, then in the order they were enabled.
    const auto& cameras = RenderRegistry::instance().cameras;
    auto& order = im.cameraOrder;
    order.clear();
    for (size_t i = 0; i < cameras.size(); ++i)
        order.emplace_back(cameras[i], cameras.sequence(i));
    // The sequence number settles equal depths, since a camera's place in the list changes when
    // another one is removed. Cameras of depth 0, -1 and 0 with sequences 7, 5 and 3 draw in the
    // order 5, 3, 7.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.first->depth != b.first->depth ? a.first->depth < b.first->depth : a.second < b.second;
    });

    const int w = im.frame->width(), h = im.frame->height();
    // The frame is cleared here even if no camera follows, so cameras that clear nothing start
    // from black instead of the last frame's picture.
    gl::BindFramebuffer(GL_FRAMEBUFFER, im.frame->drawFramebuffer());
    gl::Viewport(0, 0, w, h);
    gl::Disable(GL_SCISSOR_TEST);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl::DepthMask(GL_TRUE);
    gl::ClearColor(0, 0, 0, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    for (auto& [camera, seq] : order) {
        const auto& target = camera->target();
        if (target) {
            // A target from a lost context has names that mean nothing now, so its camera is
            // passed over for this frame.
            if (!target->valid()) continue;
            im.pass(*camera, target->drawFramebuffer(), target->width(), target->height(), {}, stats_);
            target->resolve();
        } else {
            im.pass(*camera, im.frame->drawFramebuffer(), w, h, {}, stats_);
        }
    }

    // The last camera may have drawn into its own target, with another viewport and other state,
    // so everything the overlay relies on is set again.
    gl::BindFramebuffer(GL_FRAMEBUFFER, im.frame->drawFramebuffer());
    gl::Viewport(0, 0, w, h);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // All layer bits are set: the overlay on the finished frame is not filtered by any camera.
    im.addList(Draw2D::lastDrawn().screen, 0xffffffffu, true);
    im.drawUnlit(glm::ortho(0.0f, static_cast<float>(w), 0.0f, static_cast<float>(h), -1.0f, 1.0f), Vec3{0},
                 false, 1, 1, stats_);
    gl::BindVertexArray(0);
    im.frame->resolve();
    im.frameDrawn = true;
}

// Draws one camera outside the normal frame, into its target or else the shared frame. Its
// statistics are local and thrown away, so the numbers of the last renderFrame() stay. False means
// nothing was drawn, and the reason has been logged.
bool Renderer::renderCamera(Camera& camera, const RenderPassOptions& options) {
    if (!running()) {
        Log::error(
            "renderer: cannot draw a camera without a GL context (headless runs make one only for captures)");
        return false;
    }
    Impl& im = *impl_;
    RenderStats stats;
    const auto& target = camera.target();
    if (target) {
        if (!target->valid()) {
            Log::error("renderer: the camera's target belongs to a GL context that is gone");
            return false;
        }
        im.pass(camera, target->drawFramebuffer(), target->width(), target->height(), options, stats);
        target->resolve();
    } else {
        if (!im.ensureFrame(stats)) return false;
        im.pass(camera, im.frame->drawFramebuffer(), im.frame->width(), im.frame->height(), options, stats);
        im.frame->resolve();
        im.frameDrawn = true;
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

// Copies the last resolved frame to the window's framebuffer, stretching it if the sizes differ.
// Before the first drawn frame it leaves the window alone.
void Renderer::present(int width, int height) {
    if (!running() || !impl_->frame || !impl_->frameDrawn) return;
    const RenderTarget& f = *impl_->frame;
    // The read side is the resolved framebuffer, because GL cannot stretch a multisampled source
    // in a blit.
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, f.readFramebuffer());
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A scissor left on would clip the copy.
    gl::Disable(GL_SCISSOR_TEST);
    const bool same = width == f.width() && height == f.height();
    gl::BlitFramebuffer(0, 0, f.width(), f.height(), 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                        same ? GL_NEAREST : GL_LINEAR);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Reads the off-screen frame and not the window, so it works without present() and returns the
// frame's own size. False until something has been drawn.
bool Renderer::readFrame(Image& out) {
    if (!running() || !impl_->frame || !impl_->frameDrawn) return false;
    return impl_->frame->readPixels(out);
}

}  // namespace platform
