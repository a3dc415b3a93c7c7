#include "modelview/gl/SceneRenderer.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace kw {
namespace {

constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
uniform mat4 viewProjection;
out vec3 vNormal;
out vec2 vUv;
void main() {
  gl_Position = viewProjection * vec4(position, 1.0);
  vNormal = normal;
  vUv = uv;
}
)";

// mode 0: textured and lit from the eye; 1: the coverage mask; 2: one flat colour.
constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D baseTexture;
uniform int mode;
uniform vec4 flatColour;
uniform vec4 toEye;
uniform int highlight;
out vec4 colour;
void main() {
  if (mode == 1) { colour = vec4(1.0); return; }
  if (mode == 2) { colour = flatColour; return; }
  float light = 0.35 + 0.65 * abs(dot(normalize(vNormal), toEye.xyz));
  colour = vec4(texture(baseTexture, vUv).rgb * light, 1.0);
  // Amber, not the bones' magenta: the checker has magenta squares already.
  if (highlight == 1) colour.rgb = mix(colour.rgb, vec3(1.0, 0.62, 0.08) * light, 0.65);
}
)";

constexpr const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 lineColour;
uniform mat4 viewProjection;
out vec3 vColour;
void main() {
  gl_Position = viewProjection * vec4(position, 1.0);
  vColour = lineColour;
}
)";

constexpr const char* kLineFragment = R"(#version 330 core
in vec3 vColour;
out vec4 colour;
void main() { colour = vec4(vColour, 1.0); }
)";

Result<unsigned> Compile(const GlApi& gl, GLenum kind, const char* source) {
  const GLuint shader = gl.CreateShader(kind);
  gl.ShaderSource(shader, 1, &source, nullptr);
  gl.CompileShader(shader);
  GLint ok = 0;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  char log[1024] = {};
  gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
  gl.DeleteShader(shader);
  return Fail(ErrorKind::Io, std::string("OpenGL shader: ") + log);
}

Result<unsigned> Link(const GlApi& gl, const char* vertex, const char* fragment) {
  Result<unsigned> vs = Compile(gl, GL_VERTEX_SHADER, vertex);
  if (!vs) return vs;
  Result<unsigned> fs = Compile(gl, GL_FRAGMENT_SHADER, fragment);
  if (!fs) {
    gl.DeleteShader(*vs);
    return fs;
  }
  const GLuint program = gl.CreateProgram();
  gl.AttachShader(program, *vs);
  gl.AttachShader(program, *fs);
  gl.LinkProgram(program);
  gl.DeleteShader(*vs);
  gl.DeleteShader(*fs);
  GLint ok = 0;
  gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok) return program;
  char log[1024] = {};
  gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
  gl.DeleteProgram(program);
  return Fail(ErrorKind::Io, std::string("OpenGL program: ") + log);
}

GLsizeiptr Bytes(size_t count, size_t size) {
  return static_cast<GLsizeiptr>(count * size);
}

const void* ByteOffset(size_t offset) {
  return reinterpret_cast<const void*>(offset);
}

}  // namespace

Status SceneRenderer::Init() {
  Result<unsigned> mesh = Link(gl_, kMeshVertex, kMeshFragment);
  if (!mesh) return mesh.failure();
  meshProgram_ = *mesh;
  Result<unsigned> line = Link(gl_, kLineVertex, kLineFragment);
  if (!line) return line.failure();
  lineProgram_ = *line;

  gl_.GenVertexArrays(1, &meshArray_);
  gl_.GenBuffers(1, &uvBuffer_);
  gl_.GenBuffers(1, &posedBuffer_);
  gl_.GenBuffers(1, &indexBuffer_);
  gl_.BindVertexArray(meshArray_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, posedBuffer_);
  gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), ByteOffset(0));
  gl_.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          ByteOffset(3 * sizeof(float)));
  gl_.EnableVertexAttribArray(0);
  gl_.EnableVertexAttribArray(1);
  gl_.BindBuffer(GL_ARRAY_BUFFER, uvBuffer_);
  gl_.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), ByteOffset(0));
  gl_.EnableVertexAttribArray(2);
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  gl_.BindVertexArray(0);

  gl_.GenVertexArrays(1, &lineArray_);
  gl_.GenBuffers(1, &lineBuffer_);
  gl_.BindVertexArray(lineArray_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
  gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), ByteOffset(0));
  gl_.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          ByteOffset(3 * sizeof(float)));
  gl_.EnableVertexAttribArray(0);
  gl_.EnableVertexAttribArray(1);
  gl_.BindVertexArray(0);

  checker_ = MakeTexture(CheckerTexture());
  return Ok();
}

void SceneRenderer::Release() {
  for (unsigned t : textures_)
    if (t != 0) gl_.DeleteTextures(1, &t);
  textures_.clear();
  if (checker_) gl_.DeleteTextures(1, &checker_);
  for (unsigned* b : {&uvBuffer_, &posedBuffer_, &indexBuffer_, &lineBuffer_})
    if (*b) gl_.DeleteBuffers(1, b);
  for (unsigned* a : {&meshArray_, &lineArray_})
    if (*a) gl_.DeleteVertexArrays(1, a);
  if (meshProgram_) gl_.DeleteProgram(meshProgram_);
  if (lineProgram_) gl_.DeleteProgram(lineProgram_);
  checker_ = uvBuffer_ = posedBuffer_ = indexBuffer_ = lineBuffer_ = meshArray_ = lineArray_ = 0;
  meshProgram_ = lineProgram_ = 0;
}

unsigned SceneRenderer::MakeTexture(const TextureImage& image) {
  GLuint texture = 0;
  gl_.GenTextures(1, &texture);
  gl_.BindTexture(GL_TEXTURE_2D, texture);
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.rgba.data());
  gl_.GenerateMipmap(GL_TEXTURE_2D);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return texture;
}

void SceneRenderer::SetTextures(const std::vector<std::optional<TextureImage>>& textures) {
  for (unsigned t : textures_)
    if (t != 0) gl_.DeleteTextures(1, &t);
  textures_.clear();
  for (const std::optional<TextureImage>& image : textures)
    textures_.push_back(image && image->width > 0 && image->height > 0 ? MakeTexture(*image) : 0);
}

void SceneRenderer::SetGeometry(const SceneGeometry& geometry) {
  meshes_ = geometry.meshes;
  vertexCount_ = geometry.vertices.size();
  std::vector<float> uv;
  uv.reserve(vertexCount_ * 2);
  for (const StudioVertex& v : geometry.vertices) {
    uv.push_back(v.texCoord[0]);
    uv.push_back(v.texCoord[1]);
  }
  gl_.BindVertexArray(meshArray_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, uvBuffer_);
  gl_.BufferData(GL_ARRAY_BUFFER, Bytes(uv.size(), sizeof(float)), uv.data(), GL_STATIC_DRAW);
  gl_.BindBuffer(GL_ARRAY_BUFFER, posedBuffer_);
  gl_.BufferData(GL_ARRAY_BUFFER, Bytes(vertexCount_ * 6, sizeof(float)), nullptr, GL_DYNAMIC_DRAW);
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, Bytes(geometry.indices.size(), sizeof(uint32_t)),
                 geometry.indices.data(), GL_STATIC_DRAW);
  gl_.BindVertexArray(0);
}

void SceneRenderer::SetPose(const PosedVertices& posed) {
  std::vector<float> data;
  data.reserve(vertexCount_ * 6);
  for (size_t i = 0; i < vertexCount_; ++i) {
    const Vector3 p = i < posed.positions.size() ? posed.positions[i] : Vector3{};
    const Vector3 n = i < posed.normals.size() ? posed.normals[i] : Vector3{0, 0, 1};
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  }
  gl_.BindBuffer(GL_ARRAY_BUFFER, posedBuffer_);
  gl_.BufferSubData(GL_ARRAY_BUFFER, 0, Bytes(data.size(), sizeof(float)), data.data());
}

void SceneRenderer::SetOverlay(const OverlayLines& lines) {
  std::vector<float> data;
  data.reserve(lines.points.size() * 6);
  for (size_t i = 0; i < lines.points.size(); ++i) {
    const Vector3& p = lines.points[i];
    const Rgb c = i < lines.colours.size() ? lines.colours[i] : Rgb{};
    data.insert(data.end(), {p.x, p.y, p.z, c.r, c.g, c.b});
  }
  gl_.BindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
  gl_.BufferData(GL_ARRAY_BUFFER, Bytes(data.size(), sizeof(float)), data.data(), GL_DYNAMIC_DRAW);
  lineVertices_ = static_cast<int>(lines.points.size());
}

void SceneRenderer::DrawMeshes(bool textured, const std::vector<bool>& highlighted) {
  const GLint highlight = gl_.GetUniformLocation(meshProgram_, "highlight");
  for (size_t i = 0; i < meshes_.size(); ++i) {
    const SceneMesh& mesh = meshes_[i];
    if (textured) {
      gl_.Uniform1i(highlight, i < highlighted.size() && highlighted[i] ? 1 : 0);
      const bool known = mesh.texture >= 0 &&
                         static_cast<size_t>(mesh.texture) < textures_.size() &&
                         textures_[static_cast<size_t>(mesh.texture)] != 0;
      gl_.BindTexture(GL_TEXTURE_2D,
                      known ? textures_[static_cast<size_t>(mesh.texture)] : checker_);
    }
    gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.count), GL_UNSIGNED_INT,
                     ByteOffset(mesh.first * sizeof(uint32_t)));
  }
}

void SceneRenderer::Draw(const OrbitCamera& camera, int width, int height,
                         const DrawOptions& options) {
  gl_.Viewport(0, 0, width, height);
  const Rgb bg = options.mask ? Rgb{0, 0, 0} : options.background;
  gl_.ClearColor(bg.r, bg.g, bg.b, 1.0f);
  gl_.Enable(GL_DEPTH_TEST);
  gl_.DepthFunc(GL_LEQUAL);
  gl_.DepthMask(GL_TRUE);
  gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const Mat4 viewProjection = camera.ViewProjection(static_cast<float>(width) /
                                                    static_cast<float>(height > 0 ? height : 1));
  const Vector3 eye = camera.Eye();
  Vector3 toEye{eye.x - camera.target.x, eye.y - camera.target.y, eye.z - camera.target.z};
  const float length = std::sqrt(toEye.x * toEye.x + toEye.y * toEye.y + toEye.z * toEye.z);
  if (length > 0.0f) toEye = {toEye.x / length, toEye.y / length, toEye.z / length};

  gl_.UseProgram(meshProgram_);
  gl_.UniformMatrix4fv(gl_.GetUniformLocation(meshProgram_, "viewProjection"), 1, GL_FALSE,
                       viewProjection.data());
  gl_.Uniform1i(gl_.GetUniformLocation(meshProgram_, "baseTexture"), 0);
  gl_.Uniform4f(gl_.GetUniformLocation(meshProgram_, "toEye"), toEye.x, toEye.y, toEye.z, 0.0f);
  gl_.Uniform1i(gl_.GetUniformLocation(meshProgram_, "mode"), options.mask ? 1 : 0);
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.BindVertexArray(meshArray_);
  if (!options.mask) {
    gl_.Enable(GL_POLYGON_OFFSET_FILL);
    gl_.PolygonOffset(1.0f, 1.0f);  // the wireframe and lines on the surface stay in front
    // The strip file lists triangles clockwise seen from their front (Direct3D's order), and
    // the engine draws no back faces: neither does the view, which halves the software
    // renderer's work. The mask keeps both sides, so an open mesh covers what it covers.
    gl_.Enable(GL_CULL_FACE);
    gl_.FrontFace(GL_CW);
    gl_.CullFace(GL_BACK);
  }
  DrawMeshes(!options.mask, options.highlightedMeshes);
  gl_.Disable(GL_POLYGON_OFFSET_FILL);
  gl_.Disable(GL_CULL_FACE);
  if (options.mask) {
    gl_.BindVertexArray(0);
    return;
  }
  if (options.wireframe) {
    gl_.Uniform1i(gl_.GetUniformLocation(meshProgram_, "mode"), 2);
    gl_.Uniform4f(gl_.GetUniformLocation(meshProgram_, "flatColour"), 0.05f, 0.05f, 0.05f, 1.0f);
    gl_.PolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    DrawMeshes(false, {});
    gl_.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  }
  if (lineVertices_ > 0) {
    gl_.UseProgram(lineProgram_);
    gl_.UniformMatrix4fv(gl_.GetUniformLocation(lineProgram_, "viewProjection"), 1, GL_FALSE,
                         viewProjection.data());
    gl_.Disable(GL_DEPTH_TEST);  // bones and boxes inside the model stay visible
    gl_.BindVertexArray(lineArray_);
    gl_.DrawArrays(GL_LINES, 0, lineVertices_);
    gl_.Enable(GL_DEPTH_TEST);
  }
  gl_.BindVertexArray(0);
  gl_.UseProgram(0);
}

}  // namespace kw
