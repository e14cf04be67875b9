"""The outside pages the app reads besides the REST interface: the newspaper's humour page,
the news list, and simple pages of the online world."""

import calendar
import html
import json
import time


def strip_days(day=None, count=4):
    """The days of the strips on the page, today's first: `count` days back from `day` ("YYYYMMDD")."""
    today = time.strptime(day, "%Y%m%d") if day else time.gmtime()
    start = calendar.timegm(today)
    return [time.strftime("%Y%m%d", time.gmtime(start - 86400 * back)) for back in range(count)]


def newspaper_page(base, day=None):
    """The humour page: another strip, then today's strip about the app's character (the one the app
    picks out), then the character's strips of the three days before in an archive row."""
    days = strip_days(day)
    # Between the character's name and the picture's src="..." the app accepts no s, r or c letter,
    # so the name sits right before the tag, as on the real page.
    archive = "".join("<img width=\"300\" alt=\"%s\" src=\"%s/img/newspaper/tarvelo_%s.png\">" % (d, base, d)
                      for d in days[1:])
    return ("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Humor</title></head><body>\n"
            "<div class=\"tira\"><h2>Otra tira</h2><img src=\"%(base)s/img/newspaper/otra_%(day)s.png\"></div>\n"
            "<div class=\"tira\"><h2>Tarvelo</h2><img width=\"600\" src=\"%(base)s/img/newspaper/tarvelo_%(day)s.png\">"
            "</div>\n<div class=\"archivo\"><h3>Días anteriores</h3>%(archive)s</div>\n</body></html>\n"
            % {"base": base, "day": days[0], "archive": archive}).encode("utf-8")


# (news id, standard picture, high-resolution picture)
NEWS = [("7", "novedad7.png", "novedad7@2x.png"), ("12", "novedad12.png", "novedad12@2x.png")]


def news_list(news=NEWS):
    items = [{"news_id": news_id, "image": {"sd": sd, "hd": hd}} for news_id, sd, hd in news]
    return json.dumps(items, separators=(",", ":")).encode("utf-8")


def news_picture_names(news=NEWS):
    return {(news_id, name) for news_id, sd, hd in news for name in (sd, hd)}


MMO_SCREENS = {"MMO": "Mundo", "Home": "Casa", "Profile": "Editor de avatar", "AvatarCard": "Tarjeta de avatar"}

# The online world's pages: a small canvas scene naming the token's user, drawn at the page's size. A tap
# on "Salir" closes the world or the house (the host's close callback); in the editor a tap on the avatar
# changes its colour and "Listo" closes with the changes. Everything is inline: the page fetches nothing.
_MMO_SCRIPT = r"""
(function () {
  var screen = document.body.getAttribute('data-screen');
  var user = document.body.getAttribute('data-user');
  var canvas = document.getElementById('scene');
  var ctx = canvas.getContext('2d');
  var colours = ['#f7a531', '#7cc443', '#5aa7e0', '#ec5a44'];
  var colour = 0, changed = false, t = 0;
  function size() { canvas.width = window.innerWidth; canvas.height = window.innerHeight; }
  function button() {
    var w = Math.max(120, canvas.width * 0.16), h = Math.max(48, canvas.height * 0.09);
    return {x: canvas.width - w - 16, y: 16, w: w, h: h};
  }
  function draw() {
    var W = canvas.width, H = canvas.height;
    var sky = ctx.createLinearGradient(0, 0, 0, H);
    sky.addColorStop(0, screen === 'Home' ? '#ffe3b0' : '#8fd3ff');
    sky.addColorStop(1, screen === 'Home' ? '#f7c873' : '#e9f8ff');
    ctx.fillStyle = sky; ctx.fillRect(0, 0, W, H);
    ctx.fillStyle = '#7cc443'; ctx.beginPath(); ctx.ellipse(W / 2, H * 1.05, W * 0.8, H * 0.35, 0, 0, Math.PI * 2); ctx.fill();
    for (var i = 0; i < 3; i++) {
      var cx = ((t * 0.3 + i * W / 3) % (W + 200)) - 100;
      ctx.fillStyle = 'rgba(255,255,255,0.9)';
      ctx.beginPath(); ctx.arc(cx, H * 0.18 + i * 20, 36, 0, Math.PI * 2); ctx.arc(cx + 40, H * 0.18 + i * 20, 28, 0, Math.PI * 2); ctx.fill();
    }
    var r = Math.min(W, H) * 0.14, ax = W / 2, ay = H * 0.55 + Math.sin(t / 20) * 6;
    ctx.fillStyle = colours[colour]; ctx.beginPath(); ctx.arc(ax, ay, r, 0, Math.PI * 2); ctx.fill();
    ctx.fillStyle = '#fff'; ctx.beginPath(); ctx.arc(ax - r * 0.35, ay - r * 0.2, r * 0.18, 0, Math.PI * 2); ctx.arc(ax + r * 0.35, ay - r * 0.2, r * 0.18, 0, Math.PI * 2); ctx.fill();
    ctx.fillStyle = '#333'; ctx.beginPath(); ctx.arc(ax - r * 0.35, ay - r * 0.2, r * 0.08, 0, Math.PI * 2); ctx.arc(ax + r * 0.35, ay - r * 0.2, r * 0.08, 0, Math.PI * 2); ctx.fill();
    ctx.fillStyle = '#2f4f1c'; ctx.textAlign = 'center'; ctx.font = 'bold ' + Math.round(H * 0.07) + 'px sans-serif';
    ctx.fillText(document.title, W / 2, H * 0.12);
    ctx.font = Math.round(H * 0.05) + 'px sans-serif'; ctx.fillText(user, W / 2, ay + r + H * 0.08);
    if (screen !== 'AvatarCard') {
      var b = button();
      ctx.fillStyle = '#f7a531'; ctx.fillRect(b.x, b.y, b.w, b.h);
      ctx.fillStyle = '#fff'; ctx.font = 'bold ' + Math.round(b.h * 0.5) + 'px sans-serif';
      ctx.fillText(screen === 'Profile' ? 'Listo' : 'Salir', b.x + b.w / 2, b.y + b.h * 0.68);
    }
  }
  function frame() { t++; draw(); window.requestAnimationFrame(frame); }
  canvas.addEventListener('mousedown', function (e) {
    var b = button();
    var bridge = window.nativeBridge;
    if (screen !== 'AvatarCard' && e.clientX >= b.x && e.clientX <= b.x + b.w && e.clientY >= b.y && e.clientY <= b.y + b.h) {
      if (!bridge) { return; }
      if (screen === 'Profile') {
        bridge.call('close', JSON.stringify({params: {changes: changed ? 'true' : 'false'}}));
      } else {
        bridge.closeMMO();
      }
      return;
    }
    if (screen === 'Profile') { colour = (colour + 1) % colours.length; changed = true; }
  });
  window.addEventListener('resize', size);
  size(); frame();
})();
"""


def mmo_page(screen, username, language):
    title = MMO_SCREENS.get(screen, "Mundo")
    body = ("<!DOCTYPE html>\n<html lang=\"%s\"><head><meta charset=\"utf-8\"><title>%s</title>"
            "<style>html,body{margin:0;height:100%%;overflow:hidden}canvas{display:block}</style></head>"
            "<body data-screen=\"%s\" data-user=\"%s\">\n<h1 hidden>%s</h1>\n<p hidden>%s</p>\n"
            "<canvas id=\"scene\"></canvas>\n<script>%s</script>\n</body></html>\n") % (
        html.escape(language), html.escape(title), html.escape(screen), html.escape(username),
        html.escape(title), html.escape(username), _MMO_SCRIPT)
    return body.encode("utf-8")


def mmo_login_required_page():
    return ("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Mundo</title></head>"
            "<body><h1>Sesión vencida</h1><p>Volvé a ingresar.</p></body></html>\n").encode("utf-8")


WEB_TITLES = {
    "musica": "Videos musicales", "videos": "Canal de videos", "videos-br": "Canal de videos",
    "lista1": "Lista de videos", "lista2": "Segunda lista de videos", "cine": "Cine Tarvelo",
    "rocaflin": "Rocaflin", "historieta": "Historietas", "blog": "Blog", "blog-br": "Blog",
    "ebooks": "Libros", "modificar-password.html": "Cambiar contraseña", "padres-ingreso.html": "Padres",
    "registro.html": "Registro", "reglamento.html": "Reglamento",
}


def web_page(path):
    """Any outside web site the app opens: a plain page naming the address asked for."""
    words = [w for w in path.split("/") if w and w not in ("web", "sitio", "sitio-br", "inicio")]
    title = WEB_TITLES.get(words[-1] if words else "", "Sitio de prueba")
    return ("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%s</title>"
            "<style>body{margin:0;font-family:sans-serif;background:#fffbe6;color:#2f4f1c}"
            "header{background:#7cc443;color:#fff;padding:24px 32px;font-size:40px;font-weight:bold}"
            "main{padding:24px 32px;font-size:24px}.card{background:#fff;border:4px solid #f7a531;"
            "border-radius:18px;padding:20px;margin:16px 0}</style></head>"
            "<body><header>%s</header><main><div class=\"card\"><h1>Sitio de prueba</h1><p>%s</p></div>"
            "</main></body></html>\n" % (html.escape(title), html.escape(title), html.escape(path))).encode("utf-8")


# The addresses a registration may go back to: the app's own, as the registration address names it.
REGISTRATION_RETURNS = ("mundotarvelo://register", "zoroderereza://register")

_REGISTER_STYLE = ("body{margin:0;font-family:sans-serif;background:#fffbe6;color:#2f4f1c}"
                   "header{background:#7cc443;color:#fff;padding:24px 32px;font-size:40px;font-weight:bold}"
                   "main{padding:16px 32px;font-size:26px}label{display:block;margin:14px 0 6px}"
                   "input{font-size:30px;width:420px;padding:10px;border:4px solid #f7a531;border-radius:12px}"
                   "button{margin-top:24px;font-size:32px;padding:14px 40px;background:#f7a531;color:#fff;"
                   "border:0;border-radius:18px}.error{color:#c0392b;font-weight:bold}")


def registration_page(callback, error=""):
    """The site's registration form; it posts back to itself with the app's return address."""
    message = "<p class=\"error\" id=\"error\">%s</p>" % html.escape(error) if error else ""
    # Back to the app without an account: the return without a name and password.
    back = ("<p><a id=\"back\" href=\"%s\">Volver a la app</a></p>" % html.escape(callback, quote=True)
            if callback else "")
    return ("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Registro</title><style>%s</style>"
            "</head><body><header>Crea tu Tarvelo</header><main>%s"
            "<form method=\"post\" id=\"register\">"
            "<input type=\"hidden\" name=\"callback_url\" value=\"%s\">"
            "<label for=\"username\">Usuario</label><input id=\"username\" name=\"username\" "
            "autocomplete=\"off\" maxlength=\"20\">"
            "<label for=\"password\">Contrase\u00f1a</label><input id=\"password\" name=\"password\" "
            "type=\"password\" maxlength=\"40\">"
            "<div><button type=\"submit\" id=\"create\">Crear Tarvelo</button></div></form>%s</main>"
            "</body></html>\n" % (_REGISTER_STYLE, message, html.escape(callback, quote=True), back)).encode("utf-8")


def registration_done_page(address):
    """Goes back to the app with the new account, as the registration's callback asks (None: stays)."""
    return ("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Registro</title><style>%s</style>"
            "</head><body><header>\u00a1Listo!</header><main><p>Volviendo a la app...</p></main>"
            "%s</body></html>\n"
            % (_REGISTER_STYLE, "<script>location.href = %s;</script>" % json.dumps(address) if address else "")
            ).encode("utf-8")
